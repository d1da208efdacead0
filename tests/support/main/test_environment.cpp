// Pins the environment every test program runs in: offscreen Qt, the en_US
// money format, and where the source tree and the built programs are.
#include <QByteArray>
#include <QtGlobal>

void pinTestEnvironment()
{
    auto setDefault = [](const char* name, const char* value) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, QByteArray(value));
    };
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("LC_MONETARY", "en_US.UTF-8");
    qputenv("LC_NUMERIC", QByteArray("C"));
    setDefault("TAVRO_SOURCE_DIR", TAVRO_SOURCE_DIR);
    setDefault("TAVRO_BIN_DIR", TAVRO_BIN_DIR);
}
