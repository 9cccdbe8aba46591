// A fund written out for other programs: CSV, QIF or OFX.
#include "reportcommon.h"

#include "import/export.h"
#include "model/daynumber.h"
#include "model/filework.h"
#include "model/fund.h"

#include <ostream>

namespace sharetide {

// Reads one fund, converts it to the format named by --format and writes the bytes to out or to
// the file given with -o. The options are checked before the fund is read, so a usage error costs
// no reading. Skipped records bring a warning but do not stop the export.
int Export(const TArguments& args, std::ostream& out, std::ostream& err)
{
    const auto word = args.Value("--format");
    if (!word)
        return UsageError(err, "export needs --format csv, qif or ofx");
    const auto format = import::ExportFormatFromWord(*word);
    if (!format)
        return UsageError(err, "--format takes csv, qif or ofx, not " + *word);
    const std::string& fundPath = args.Words[0];
    const auto output = args.Value("-o");
    if (output && output->empty())
        return UsageError(err, "-o needs a file name");
    // The fund itself is never what an export replaces.
    if (output) {
        // The plain comparison works even where no identity is found; the identities catch links
        // and other spellings. Testing fundFile first keeps two absent identities from comparing
        // equal.
        const auto fundFile = IdentityOf(fundPath);
        if (*output == fundPath || (fundFile && fundFile == IdentityOf(*output))) {
            err << *output << ": is the fund itself; name another file with -o\n";
            return kFailed;
        }
    }
    TFund fund;
    if (!ReadFund(fundPath, fund, err))
        return kFailed;
    const import::TExport exported = import::ExportFund(fund, *format, Today());
    if (exported.Skipped > 0)
        err << "Warning: " << exported.Skipped
            << (exported.Skipped == 1 ? " record" : " records")
            << " of a type or date no statement holds left out\n";
    if (!output) {
        out << exported.Bytes;
        return Finish(out, err);
    }
    if (const TFileResult written = WriteFileSafely(*output, exported.Bytes, {.IntoDevices = true}); !written.Ok()) {
        err << written.Message << '\n';
        return kFailed;
    }
    return kDone;
}

} // namespace sharetide
