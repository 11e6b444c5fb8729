// The bank compiled into this build: the folder DLT_BANK_DIR embedded as the resource
// ":/bank" and checked by dlt-bankcheck before the library is built.
#include "bank/testbank.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace dlt {

const TestBank &BuiltinBank()
{
    static const TestBank bank = [] {
        QStringList errors;
        std::optional<TestBank> loaded = TestBank::load(u":/bank"_s, &errors);
        // The build has already rejected a faulty bank, so this only fails when the
        // resource is not linked into the executable.
        if (!loaded)
            qFatal("The built-in test bank cannot be read: %s", qUtf8Printable(errors.join(u' ')));
        return *std::move(loaded);
    }();
    return bank;
}

} // namespace dlt
