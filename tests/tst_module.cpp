// Loading and unloading the library: what runs at load, and what survives unload.
#include <QtCore/QDir>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtTest/QtTest>

#include <dlfcn.h>

namespace {

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

using TemplateFunction = void (*)(QString *);

} // namespace

class tst_Module : public QObject
{
    Q_OBJECT

private slots:
    void loadAndUnload();
};

void tst_Module::loadAndUnload()
{
    QVERIFY2(!dlopen(MARROW_LIBRARY_SONAME, RTLD_NOW | RTLD_NOLOAD),
             "Marrow is loaded before the test loads it");
    const int threadsBefore = threadCount();

    void *client = dlopen(MARROW_CLIENT_MODULE, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(client, dlerror());
    QCOMPARE(threadCount(), threadsBefore);

    // Right after load, before any call into the library.
    void *marrow = dlopen(MARROW_LIBRARY_SONAME, RTLD_NOW | RTLD_NOLOAD);
    QVERIFY2(marrow, "loading the client did not load Marrow");
    const auto *globalized
        = static_cast<const QString *>(dlsym(marrow, "_ZN6Marrow7QFormat19GLOBALIZED_ARGUMENTE"));
    QVERIFY2(globalized, dlerror());
    QCOMPARE(*globalized, QStringLiteral("%L1"));
    const auto *signallerMeta = static_cast<const QMetaObject *>(
        dlsym(marrow, "_ZN6Marrow13EventSignaler16staticMetaObjectE"));
    QVERIFY2(signallerMeta, dlerror());
    QCOMPARE(signallerMeta->superClass(), &QObject::staticMetaObject);

    const auto staticTemplate
        = reinterpret_cast<TemplateFunction>(dlsym(client, "marrowClientStaticTemplate"));
    const auto defaultTemplate
        = reinterpret_cast<TemplateFunction>(dlsym(client, "marrowClientDefaultTemplate"));
    QVERIFY(staticTemplate && defaultTemplate);
    QString fromStaticInit;
    staticTemplate(&fromStaticInit);
    QCOMPARE(fromStaticInit, QStringLiteral("%L1"));
    QString fromDefault;
    defaultTemplate(&fromDefault);
    fromStaticInit.clear();

    QCOMPARE(dlclose(marrow), 0);
    QCOMPARE(dlclose(client), 0);
    QVERIFY2(!dlopen(MARROW_LIBRARY_SONAME, RTLD_NOW | RTLD_NOLOAD),
             "Marrow stayed loaded after dlclose");
    QCOMPARE(threadCount(), threadsBefore);

    // The text of a default-constructed QFormat outlives the library.
    QCOMPARE(fromDefault, QStringLiteral("%L1"));
}

QTEST_GUILESS_MAIN(tst_Module)
#include "tst_module.moc"
