// The bank compiled into this build: the folder DLT_BANK_DIR, checked and packed by
// dlt-bankcheck before the library is built and embedded as the resource ":/builtin/bank.pack"
// (and, as the author wrote it, under ":/bank").
#include "bank/bankpack.h"
#include "bank/testbank.h"

#include <QResource>
#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace dlt {

const TestBank &BuiltinBank()
{
    static const TestBank bank = [] {
        // The pack is stored uncompressed, so its bytes are the resource's own and live as
        // long as the program: the pictures are read in place.
        const QResource pack(u":/builtin/bank.pack"_s);
        std::optional<TestBank> unpacked;
        if (pack.isValid() && pack.compressionAlgorithm() == QResource::NoCompression)
            unpacked = UnpackBank(QByteArrayView(pack.data(), pack.size()));
        // The build has already checked and packed the bank, so this only fails when the
        // resource is not linked into the executable.
        if (!unpacked)
            qFatal("The built-in test bank cannot be read from %s", qUtf8Printable(pack.fileName()));
        return *std::move(unpacked);
    }();
    return bank;
}

} // namespace dlt
