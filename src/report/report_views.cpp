// The Statistics page and the graphs, as text.
#include "reportcommon.h"
#include "reportjson.h"

#include "model/charset.h"
#include "model/filework.h"
#include "model/fund.h"
#include "views/graphdata.h"
#include "views/statistics.h"

#include <cstdio>
#include <ostream>

namespace sharetide {

namespace {

// Nine significant digits with trailing zeros dropped: 0.5 stays "0.5", 1234567.891 becomes
// "1234567.89" and 1000000000 becomes "1e+09". The longest result, with sign, point and a three
// digit exponent, is 16 characters, so the buffer has room to spare.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Red 255, green 128 and blue 0 give "#FF8000". The buffer holds exactly the sign, six digits and
// the terminator, which relies on each part lying within 0 to 255.
std::string Colour(const TRgb& rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.Red, rgb.Green, rgb.Blue);
    return text;
}

} // namespace

// Uses ReadFund and not ReadFundToProcess, so a fund without records is not turned away here but
// goes on to ComputeStatistics. Both output forms are written from the same TFundStatistics, so a
// new figure has to be added to each of them.
int Stats(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    TFund fund;
    if (!ReadFund(args.Words[0], fund, err))
        return kFailed;
    TFundStatistics s;
    // Nothing has been written yet, so an exception here leaves `out` untouched and the message
    // names the file it is about.
    try {
        s = ComputeStatistics(fund);
    } catch (const std::exception& e) {
        err << NamingFile(args.Words[0], e.what()) << '\n';
        return kFailed;
    }
    if (args.Has("--json")) {
        // Keeps the two halves of a distribution under fixed keys; the text form below has only
        // their order, reinvested before cash, to tell them apart.
        const auto pair = [](double reinvested, double cash) {
            return TJson{{"reinvested", JsonMoney(reinvested)}, {"cash", JsonMoney(cash)}};
        };
        TJson document;
        document["name"] = JsonFundText(s.Name);
        document["symbol"] = JsonFundText(s.Symbol);
        document["account_number"] = JsonFundText(s.AccountNumber);
        document["phone_number"] = JsonFundText(s.PhoneNumber);
        document["total_buys"] = JsonMoney(s.TotalBuys);
        document["total_sells"] = JsonMoney(s.TotalSells);
        document["dividends"] = pair(s.ReinvestedDividends, s.CashDividends);
        document["short_term_cg"] = pair(s.ReinvestedShortTermCG, s.CashShortTermCG);
        document["long_term_cg"] = pair(s.ReinvestedLongTermCG, s.CashLongTermCG);
        document["totals"] = pair(s.ReinvestedDistributions, s.CashDistributions);
        document["average_share_price"] = JsonMoney(s.AverageSharePrice);
        document["cost_per_share"] = JsonMoney(s.CostPerShare);
        return WriteJson(out, err, document);
    }
    const auto money = [&settings](double value) { return FormatMoney(value, settings); };
    // The fund's own texts go through VisibleText, so a tab or line end inside a name cannot add a
    // column or a line to the output.
    Line(out, "Name:", VisibleText(s.Name));
    Line(out, "Symbol:", VisibleText(s.Symbol));
    Line(out, "Account #:", VisibleText(s.AccountNumber));
    Line(out, "Phone #:", VisibleText(s.PhoneNumber));
    Line(out, "Total Buys:", money(s.TotalBuys));
    Line(out, "Total Sells:", money(s.TotalSells));
    // The value carries a tab of its own, which gives this line and the next three a third column:
    // name, reinvested, cash.
    Line(out, "Dividends:", money(s.ReinvestedDividends) + '\t' + money(s.CashDividends));
    Line(out, "Short Term CG:", money(s.ReinvestedShortTermCG) + '\t' + money(s.CashShortTermCG));
    Line(out, "Long Term CG:", money(s.ReinvestedLongTermCG) + '\t' + money(s.CashLongTermCG));
    Line(out, "Totals:", money(s.ReinvestedDistributions) + '\t' + money(s.CashDistributions));
    Line(out, "Average Share Price:", money(s.AverageSharePrice));
    Line(out, "Cost per Share:", money(s.CostPerShare));
    return Finish(out, err);
}

// Checks the command line first, then reads the fund, writes the figures and draws the pictures
// last. The regional settings are left unnamed because the numbers are written without them.
// `pictures` may be null, which matters only when a picture is asked for.
int Graph(const TArguments& args, const TRegionalSettings&, std::ostream& out, std::ostream& err,
          IGraphPictures* pictures)
{
    const bool sharePrice = args.Has("--share-price");
    // The two flags are equal when both or neither are given, and both cases are refused. From
    // here on sharePrice alone decides which graph is built.
    if (sharePrice == args.Has("--fund-value"))
        return UsageError(err, "graph takes one of --share-price and --fund-value");
    // An option that was not given becomes an empty string, so empty() means "no such picture" in
    // the rest of the function. The loop below refuses an option given with an empty value, which
    // would otherwise look the same as one left out.
    const std::string svg = args.Value("--svg").value_or(std::string());
    const std::string png = args.Value("--png").value_or(std::string());
    for (const char* option : {"--svg", "--png"})
        if (const auto value = args.Value(option); value && value->empty())
            return UsageError(err, std::string(option) + " needs a file name");
    if (!svg.empty() && !png.empty()) {
        // Two different spellings can lead to one file, so the identities are compared as well as
        // the names. Testing svgFile first keeps two names without an identity from counting as
        // equal; for those only the same spelling is caught.
        const auto svgFile = IdentityOf(svg);
        if (svg == png || (svgFile && svgFile == IdentityOf(png)))
            return UsageError(err, "--svg and --png name the same file");
    }
    // Stops before the fund is read, and lets the drawing step at the end use `pictures` without
    // testing it again.
    if ((!svg.empty() || !png.empty()) && !pictures) {
        err << "This build of the tool cannot draw pictures\n";
        return kFailed;
    }
    TFund fund;
    if (!ReadFund(args.Words[0], fund, err))
        return kFailed;
    // An empty value means there is nothing to graph, which is a normal result and not a failure;
    // only an exception ends the command.
    std::optional<TGraphData> graph;
    try {
        graph = BuildGraphData(fund, sharePrice ? TGraph::SharePrice : TGraph::FundValue);
    } catch (const std::exception& e) {
        err << NamingFile(args.Words[0], e.what()) << '\n';
        return kFailed;
    }
    if (args.Has("--json")) {
        // Pictures go to files named; the document is the only output.
        TJson document;
        // This key is present in both cases, while the others appear only when there is a graph,
        // so a reader should look at it first.
        document["empty"] = !graph.has_value();
        if (graph) {
            document["title"] = JsonFundText(graph->TopTitle);
            document["left_title"] = graph->LeftTitle;
            document["bottom_title"] = graph->BottomTitle;
            document["x_min"] = graph->XMin;
            document["x_max"] = graph->XMax;
            document["y_min"] = graph->YMin;
            document["y_max"] = graph->YMax;
            document["y_step"] = graph->YStep;
            document["y_label_step"] = graph->YLabelStep;
            document["decimals"] = graph->Decimals;
            TJson points = TJson::array();
            for (std::size_t g = 0; g < graph->Points.size(); ++g) {
                const TGraphPoint& p = graph->Points[g];
                points.push_back({{"x", p.X}, {"y", p.Y}, {"color", Colour(p.Color)}, {"index", p.Index}});
            }
            document["points"] = std::move(points);
        }
        // Returns only on failure. After a document written well, control goes on to the pictures,
        // so --json can be combined with --svg and --png.
        if (const int written = WriteJson(out, err, document); written != kDone)
            return written;
    } else if (!graph) {
        out << "Empty\n";
    } else {
        Line(out, "Title", VisibleText(graph->TopTitle));
        Line(out, "Left title", graph->LeftTitle);
        Line(out, "Bottom title", graph->BottomTitle);
        Line(out, "X min", Number(graph->XMin));
        Line(out, "X max", Number(graph->XMax));
        Line(out, "Y min", Number(graph->YMin));
        Line(out, "Y max", Number(graph->YMax));
        Line(out, "Y step", Number(graph->YStep));
        Line(out, "Y label step", Number(graph->YLabelStep));
        Line(out, "Decimals", std::to_string(graph->Decimals));
        for (std::size_t g = 0; g < graph->Points.size(); ++g) {
            const TGraphPoint& p = graph->Points[g];
            // The number after "Point" is the position in the list, counted from 0; the last
            // column is the Index the point itself carries.
            out << "Point\t" << g << '\t' << Number(p.X) << '\t' << Number(p.Y) << '\t' << Colour(p.Color) << '\t'
                << p.Index << '\n';
        }
    }
    if (!svg.empty() || !png.empty()) {
        // A picture sent to standard output comes after the lines above.
        out.flush();
        // A fund too small to graph draws the empty chart, as the window does.
        const std::string error = pictures->Write(graph.value_or(TGraphData{}), svg, png);
        if (!error.empty()) {
            err << error << '\n';
            return kFailed;
        }
    }
    return Finish(out, err);
}

} // namespace sharetide
