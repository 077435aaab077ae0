// A client module of Marrow, loaded by tst_module with dlopen. Its own static
// initialisation default-constructs a QFormat, which must already see "%L1".
#include <Marrow/QFormat.h>

namespace {
const Marrow::QFormat staticDefault;
}

#define CLIENT_EXPORT extern "C" __attribute__((visibility("default")))

CLIENT_EXPORT void marrowClientStaticTemplate(QString *out)
{
    *out = staticDefault;
}

CLIENT_EXPORT void marrowClientDefaultTemplate(QString *out)
{
    *out = Marrow::QFormat();
}
