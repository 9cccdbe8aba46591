#include "ofx.h"

#include "statementtext.h"

#include "model/daynumber.h"
#include "model/utf8.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sharetide::import {

namespace {

// One element of the statement. SGML leaves have no closing tag, so an
// element with text is a leaf whether closed or not, and one without text
// holds what follows until its own closing tag or its parent's.
struct TNode {
    std::string Name;
    std::string Text;
    // Indices into TTree::Nodes rather than pointers, since that vector moves its elements as it
    // grows during parsing.
    std::vector<std::size_t> Children;
};

// Resolves the five named entities and numeric references, so "&#65;" and "&#x41;" both give A.
// Anything else stays as written: the ampersand is copied and the loop goes on with the character
// after it.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(';', i);
        // The longest reference to a Unicode character, such as "&#x10FFFF;", has its semicolon
        // nine places on, so a more distant one belongs to other text.
        if (end == std::string_view::npos || end - i > 10) {
            out += '&';
            continue;
        }
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            const std::string digits(entity.substr(hex ? 2 : 1));
            char* stop = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            if (digits.empty() || *stop != '\0') {
                out += '&';
                continue;
            }
            // A number beyond the last Unicode code point adds nothing, and the reference
            // disappears from the text.
            if (code < 0x110000)
                AppendUtf8(out, static_cast<char32_t>(code));
        } else {
            out += '&';
            continue;
        }
        // Moves to the semicolon; the loop's own step then passes it.
        i = end;
    }
    return out;
}

class TTree {
public:
    std::vector<TNode> Nodes;  // 0 is the document

    // The first element of that name below the node, depth first.
    const TNode* Find(const TNode& from, std::string_view name) const
    {
        // A match nested in an earlier child wins over a direct child that comes later. The
        // pointer returned holds only while Nodes does not grow.
        for (const std::size_t child : from.Children) {
            const TNode& node = Nodes[child];
            if (node.Name == name)
                return &node;
            if (const TNode* found = Find(node, name))
                return found;
        }
        return nullptr;
    }

    // A missing element and an empty one both give an empty string; callers that must tell them
    // apart use Find.
    std::string Text(const TNode& from, std::string_view name) const
    {
        const TNode* found = Find(from, name);
        return found ? found->Text : std::string();
    }
};

std::size_t LineOf(std::string_view text, std::size_t offset)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        line += text[i] == '\n' ? 1 : 0;
    return line;
}

// The document node counts too. Once 200 nodes are open, further elements become leaves of the
// deepest one and keep their text.
constexpr std::size_t kMaxDepth = 200;

// Fills the tree and returns nothing on success, or the error with its line. Text before the first
// tag, such as an SGML header, is passed over.
std::optional<std::string> Parse(std::string_view text, TTree& tree)
{
    // Names closed anywhere in the text, gathered beforehand because an element's nature is
    // decided at its opening tag. In "<MEMO><UNITS>5" with no closing MEMO in the file, UNITS
    // becomes a sibling of MEMO and not its child.
    std::set<std::string> closed;
    for (std::size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 2)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string_view::npos)
            break;
        closed.insert(AsciiUpper(TrimBlanks(text.substr(at + 2, end - at - 2))));
    }
    tree.Nodes.push_back({});
    std::vector<std::size_t> open = {0};
    std::string lastLeaf;  // a leaf just read, whose closing tag may follow
    std::size_t at = text.find('<');
    while (at != std::string_view::npos) {
        const std::size_t close = text.find('>', at);
        if (close == std::string_view::npos)
            return "line " + std::to_string(LineOf(text, at)) + ": a tag is not closed";
        std::string_view tag = TrimBlanks(text.substr(at + 1, close - at - 1));
        const std::size_t next = text.find('<', close);
        const std::string_view body = text.substr(close + 1, (next == std::string_view::npos ? text.size() : next) - close - 1);
        at = next;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!')
            continue;
        if (tag[0] == '/') {
            const std::string name = AsciiUpper(TrimBlanks(tag.substr(1)));
            // A leaf was not put on the open stack, so its closing tag must be swallowed here;
            // searching the stack could close an outer element of the same name.
            if (name == lastLeaf) {
                lastLeaf.clear();
                continue;
            }
            lastLeaf.clear();
            // A closing tag closes every element left open inside it; one
            // that closes nothing open is a stray and means nothing.
            for (std::size_t k = open.size(); k-- > 1;) {
                if (tree.Nodes[open[k]].Name == name) {
                    // Drops the match and what is nested in it. With the document, OFX, INVSTMTRS
                    // and BUYMF open, a closing INVSTMTRS matches at k = 2 and leaves the first
                    // two. The search stops at 1, so the document stays open and open.back() is
                    // valid.
                    open.resize(k);
                    break;
                }
            }
            continue;
        }
        bool selfClosing = tag.ends_with('/');
        if (selfClosing)
            tag.remove_suffix(1);
        const std::size_t space = tag.find_first_of(" \t\r\n");
        TNode node;
        // Attributes after the first blank are dropped, and names are put in capitals because the
        // lookups compare exactly.
        node.Name = AsciiUpper(tag.substr(0, space));
        node.Text = Unescape(TrimBlanks(body));
        // The child is linked before it is stored, so its index has to be the size just before the
        // push_back below.
        const std::size_t index = tree.Nodes.size();
        tree.Nodes[open.back()].Children.push_back(index);
        // An element without text holds what follows only when its kind is
        // closed somewhere: an empty SGML leaf is never closed. The depth
        // bound keeps a hostile file from nesting without end, as the
        // readers walk the tree recursively.
        const bool leaf = selfClosing || !node.Text.empty() || !closed.contains(node.Name) || open.size() >= kMaxDepth;
        lastLeaf = leaf && !selfClosing ? node.Name : std::string();
        tree.Nodes.push_back(std::move(node));
        if (!leaf)
            open.push_back(index);
    }
    return std::nullopt;
}

// The day of a date-time: its first eight digits, whatever time and zone
// follow, so that no local time zone can move it.
int DayOf(std::string_view text)
{
    // "20240315233000[-5:EST]" gives 15 March 2024. Text that is too short, has a non-digit among
    // the first eight characters or names an impossible date gives 0.
    if (text.size() < 8)
        return 0;
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    std::size_t at = 0;
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < widths[p]; ++k, ++at) {
            if (text[at] < '0' || text[at] > '9')
                return 0;
            parts[p] = parts[p] * 10 + (text[at] - '0');
        }
    }
    if (!IsValidDate(parts[0], parts[1], parts[2]))
        return 0;
    return EncodeDayNumber(parts[0], parts[1], parts[2]);
}

// Numbers come zero-padded, signed with + or -, with many decimals, and now
// and then with a comma for the decimal point.
std::optional<double> NumberOf(std::string_view text)
{
    std::string s(TrimBlanks(text));
    if (s.empty())
        return std::nullopt;
    // A comma is taken as the decimal mark only when there is no point: "12,5" becomes "12.5",
    // while "1,234.50" goes on unchanged.
    if (s.find('.') == std::string::npos)
        for (char& c : s)
            if (c == ',')
                c = '.';
    return PlainNumber(s);
}

// Reads the fields of one record and marks its row when one fails. It works on the caller's row by
// reference, so the row must outlive it and must not be moved before the last read.
struct TRecordReader {
    const TTree& Tree;
    const TNode& Node;
    TStatementRow& Row;

    // The field's value as a positive number; 0 when absent. A field that
    // does not read makes the row not importable.
    double Field(std::string_view name)
    {
        const TNode* found = Tree.Find(Node, name);
        if (!found || found->Text.empty())
            return 0;
        const auto value = NumberOf(found->Text);
        if (!value) {
            Fail(std::string(name) + " \"" + found->Text + "\" is not a number");
            return 0;
        }
        return std::fabs(*value);
    }

    void Fail(const std::string& reason)
    {
        // The first failure gives the reason and later ones are ignored. The reason opens with
        // Action, which must therefore be complete before a field is read.
        if (Row.Kind == TRowKind::NotImportable)
            return;
        Row.Kind = TRowKind::NotImportable;
        Row.Reason = Row.Action + ": " + reason;
    }
};

// Includes records the import cannot take, so that they are listed as not importable instead of
// being walked through like a plain container.
bool IsTransaction(const std::string& name)
{
    static const char* const kNames[] = {
        "BUYMF", "BUYSTOCK", "BUYOTHER", "BUYDEBT", "BUYOPT", "SELLMF", "SELLSTOCK", "SELLOTHER", "SELLDEBT",
        "SELLOPT", "REINVEST", "INCOME", "TRANSFER", "SPLIT", "RETOFCAP", "INVEXPENSE", "INVBANKTRAN",
        "MARGININTEREST", "JRNLFUND", "JRNLSEC", "CLOSUREOPT"};
    for (const char* n : kNames)
        if (name == n)
            return true;
    return false;
}

bool IsPosition(const std::string& name)
{
    return name == "POSMF" || name == "POSSTOCK" || name == "POSOTHER" || name == "POSOPT" || name == "POSDEBT";
}

bool IsSecurityInfo(const std::string& name)
{
    return name == "MFINFO" || name == "STOCKINFO" || name == "OTHERINFO" || name == "OPTINFO"
           || name == "DEBTINFO";
}

// Expects capitals. Another income type gives nothing, and its record then becomes a row that is
// not importable.
std::optional<TRowKind> DistributionKind(const std::string& incomeType)
{
    if (incomeType == "DIV")
        return TRowKind::Dividend;
    if (incomeType == "CGSHORT")
        return TRowKind::ShortTermCG;
    if (incomeType == "CGLONG")
        return TRowKind::LongTermCG;
    return std::nullopt;
}

class TWalker {
public:
    TWalker(const TTree& tree, TStatement& statement) : m_tree(tree), m_statement(statement) {}

    void Walk(const TNode& node, int statementDay)
    {
        for (const std::size_t child : node.Children) {
            const TNode& n = m_tree.Nodes[child];
            if (n.Name == "INVSTMTRS") {
                // Each account's statement: its rows are filed under it.
                const TNode* from = m_tree.Find(n, "INVACCTFROM");
                m_account = from ? m_tree.Text(*from, "ACCTID") : std::string();
                Walk(n, DayOf(m_tree.Text(n, "DTASOF")));
                m_account.clear();
            } else if (IsTransaction(n.Name)) {
                Transaction(n);
            } else if (IsPosition(n.Name)) {
                Position(n, statementDay);
            } else if (IsSecurityInfo(n.Name)) {
                SecurityInfo(n);
            } else if (n.Name.starts_with("OO") && n.Name.size() > 2) {
                TStatementRow row = NewRow(n);
                row.Kind = TRowKind::Ignored;
                row.Reason = "an open order (" + n.Name + ")";
                m_statement.Rows.push_back(row);
            } else if (node.Name == "INVTRANLIST" && !n.Children.empty()) {
                // A record of a kind this reader does not know is listed, not
                // lost; a vendor's tag of a value is no record.
                TStatementRow row = NewRow(n);
                row.Kind = TRowKind::NotImportable;
                row.Reason = "a record of an unknown kind (" + n.Name + ")";
                m_statement.Rows.push_back(row);
            } else {
                Walk(n, statementDay);
            }
        }
    }

    // Prices the security list gives that a position of the same day has
    // given already are the same fact twice: listed, not added twice.
    void IgnoreRepeatedMarks()
    {
        std::map<std::tuple<std::string, int, double>, std::size_t> seen;
        for (TStatementRow& row : m_statement.Rows) {
            if (row.Kind != TRowKind::Mark)
                continue;
            const auto [it, first] = seen.emplace(std::tuple{row.Security, row.Day, row.Price}, row.Source);
            if (!first) {
                row.Kind = TRowKind::Ignored;
                row.Reason = "the same price as record " + std::to_string(it->second);
            }
        }
    }

private:
    TStatementRow NewRow(const TNode& n)
    {
        TStatementRow row;
        row.Source = ++m_records;
        row.Account = m_account;
        row.Action = n.Name;
        row.Security = m_tree.Text(n, "UNIQUEID");
        return row;
    }

    void Transaction(const TNode& n)
    {
        TStatementRow row = NewRow(n);
        const std::string incomeType = AsciiUpper(m_tree.Text(n, "INCOMETYPE"));
        if (n.Name == "REINVEST" || n.Name == "INCOME")
            row.Action += " " + incomeType;
        const std::string dateText = m_tree.Text(n, "DTTRADE");
        TRecordReader read{m_tree, n, row};
        // Funds filed as "other" securities are bought and sold as any fund.
        const bool buy = n.Name == "BUYMF" || n.Name == "BUYSTOCK" || n.Name == "BUYOTHER";
        const bool sell = n.Name == "SELLMF" || n.Name == "SELLSTOCK" || n.Name == "SELLOTHER";
        const auto distribution = DistributionKind(incomeType);
        if (buy || sell || ((n.Name == "REINVEST" || n.Name == "INCOME") && distribution)) {
            if (buy) {
                row.Kind = TRowKind::Buy;
                row.Pair = TPairRole::Purchase;
            } else if (sell) {
                row.Kind = TRowKind::Sell;
            } else {
                row.Kind = *distribution;
                row.Reinvested = n.Name == "REINVEST";
                if (!row.Reinvested)
                    row.Pair = TPairRole::Distribution;
            }
            // Anonymised and odd files sign units and prices either way:
            // the record's kind says the direction.
            const double total = read.Field("TOTAL");
            // Income of a negative total takes back a distribution paid.
            if (n.Name == "INCOME" && distribution)
                row.Reversal = NumberOf(m_tree.Text(n, "TOTAL")).value_or(0) < 0;
            const double units = read.Field("UNITS");
            double price = read.Field("UNITPRICE");
            if (price == 0 && units > 0)
                price = total / units;
            row.Amount = total > 0 ? total : units * price;
            if (!IsDistribution(row.Kind))
                row.Price = price;
            else if (row.Reinvested)
                row.Price = price;
            if (units > 0 && (row.Reinvested || buy || sell))
                row.BrokerShares = units;
            row.Day = DayOf(dateText);
            if (row.Day == 0)
                read.Fail("DTTRADE \"" + dateText + "\" is not a date");
        } else {
            row.Kind = TRowKind::NotImportable;
            row.Reason = row.Action;
            row.Day = DayOf(dateText.empty() ? m_tree.Text(n, "DTPOSTED") : dateText);
            if (const TNode* total = m_tree.Find(n, "TOTAL"))
                row.Amount = std::fabs(NumberOf(total->Text).value_or(0));
            else if (const TNode* amount = m_tree.Find(n, "TRNAMT"))
                row.Amount = std::fabs(NumberOf(amount->Text).value_or(0));
            if (n.Name == "TRANSFER") {
                // Shares moved in or out: a purchase or a sale at the price
                // the record gives, when the import is told to take transfers.
                const bool in = AsciiUpper(m_tree.Text(n, "TFERACTION")) != "OUT";
                const double units = std::fabs(NumberOf(m_tree.Text(n, "UNITS")).value_or(0));
                const double price = std::fabs(NumberOf(m_tree.Text(n, "UNITPRICE")).value_or(0));
                row.Reason = std::string("TRANSFER: shares moved ") + (in ? "in" : "out") + " without money";
                if (units > 0 && price > 0) {
                    row.Reason += std::string(" (taken as a ") + (in ? "purchase" : "sale") + " with --transfers)";
                    row.Transfer = in ? TRowKind::Buy : TRowKind::Sell;
                    row.Price = price;
                    row.BrokerShares = units;
                    if (!(row.Amount > 0))
                        row.Amount = RoundedToCent(units * price);
                } else {
                    row.Reason += " and without a price";
                }
            }
        }
        m_statement.Rows.push_back(row);
    }

    void Position(const TNode& n, int statementDay)
    {
        TStatementRow row = NewRow(n);
        if (n.Name == "POSOPT" || n.Name == "POSDEBT") {
            row.Kind = TRowKind::NotImportable;
            row.Reason = row.Action;
            m_statement.Rows.push_back(row);
            return;
        }
        TRecordReader read{m_tree, n, row};
        const double units = read.Field("UNITS");
        const double price = read.Field("UNITPRICE");
        const int day = DayOf(m_tree.Text(n, "DTPRICEASOF"));
        if (row.Kind != TRowKind::NotImportable)
            m_statement.Positions.push_back({row.Security, units, day != 0 ? day : statementDay, row.Account});
        if (row.Kind != TRowKind::NotImportable && units == 0) {
            row.Kind = TRowKind::Ignored;
            row.Reason = "a position of no shares";
        }
        PriceRow(std::move(row), price, day);
    }

    // A record that tells a security's price: a marker of it, or the record
    // listed with why it is none. A price of 0 or one without a date tells
    // no price.
    void PriceRow(TStatementRow row, double price, int day)
    {
        if (!row.Reason.empty()) {
            // Already refused or passed over, with its reason.
        } else if (price > 0 && day != 0) {
            row.Kind = TRowKind::Mark;
            row.Price = price;
            row.Day = day;
        } else {
            row.Kind = TRowKind::Ignored;
            row.Reason = price > 0 ? "a price without a date" : "no price";
        }
        m_statement.Rows.push_back(std::move(row));
    }

    void SecurityInfo(const TNode& n)
    {
        const TNode* info = m_tree.Find(n, "SECINFO");
        const TNode& from = info ? *info : n;
        TSecurity security;
        security.Key = m_tree.Text(from, "UNIQUEID");
        security.Cusip = security.Key;
        security.Ticker = m_tree.Text(from, "TICKER");
        security.Name = m_tree.Text(from, "SECNAME");
        m_statement.Securities.push_back(security);
        TStatementRow row = NewRow(n);
        row.Action = n.Name;
        TRecordReader read{m_tree, from, row};
        const double price = read.Field("UNITPRICE");
        const int day = DayOf(m_tree.Text(from, "DTASOF"));
        // A security's description without a dated price is no row.
        if (row.Kind == TRowKind::NotImportable || (price > 0 && day != 0))
            PriceRow(std::move(row), price, day);
    }

    const TTree& m_tree;
    TStatement& m_statement;
    std::size_t m_records = 0;
    std::string m_account;  // of the account statement being read
};

// The first aggregate that is opened more often than it is closed: a
// statement cut short ends inside it. SGML leaves need no closing tag, but
// these always have one.
std::string UnclosedAggregate(std::string_view text)
{
    static const char* const kAggregates[] = {"OFX",       "INVSTMTMSGSRSV1", "INVSTMTTRNRS", "INVSTMTRS",
                                              "INVTRANLIST", "INVPOSLIST",     "SECLISTMSGSRSV1", "SECLIST"};
    const std::string upper = AsciiUpper(text);
    const auto count = [&upper](const std::string& tag) {
        std::size_t n = 0;
        for (std::size_t at = upper.find(tag); at != std::string::npos; at = upper.find(tag, at + tag.size()))
            ++n;
        return n;
    };
    for (const char* name : kAggregates) {
        const std::string tag(name);
        if (count("<" + tag + ">") > count("</" + tag + ">"))
            return "<" + tag + ">";
    }
    return {};
}

} // namespace

TReadResult ReadOfx(std::string_view bytes, const std::string& fileName)
{
    TReadResult result;
    const std::string text = StatementText(bytes);
    TTree tree;
    if (const auto error = Parse(text, tree)) {
        result.Error = fileName + ", " + *error;
        return result;
    }
    if (const std::string open = UnclosedAggregate(text); !open.empty()) {
        result.Error = fileName + ", line " + std::to_string(LineOf(text, text.size())) + ": the statement ends before "
                       + open + " is closed; it was cut short";
        return result;
    }
    const TNode* root = tree.Find(tree.Nodes[0], "OFX");
    if (!root) {
        result.Error = fileName + ": no <OFX> element, not an OFX/QFX statement";
        return result;
    }
    TStatement statement;
    statement.Format = "OFX";
    statement.Layout = text.find("OFXHEADER:") != std::string::npos ? "OFX 1.x (SGML)" : "OFX 2.x (XML)";
    TWalker walker(tree, statement);
    walker.Walk(*root, 0);
    walker.IgnoreRepeatedMarks();
    result.Statement = std::move(statement);
    return result;
}

} // namespace sharetide::import
