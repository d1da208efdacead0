// Pins the environment every test program runs in: offscreen Qt, the en_US
// money format, and where the source tree and the built programs are.
#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::test {

namespace {

struct Worker
{
    const char* variable;
    std::function<int(const std::string&)> run;
};

// Filled while the program's static objects are made.
std::vector<Worker>& workers()
{
    static std::vector<Worker> all;
    return all;
}

} // namespace

bool runAsWorkerWhenAsked(const char* variable, std::function<int(const std::string&)> worker)
{
    workers().push_back({variable, std::move(worker)});
    return true;
}

} // namespace tavro::test

bool runWorkerIfAsked(int& status)
{
    for (const auto& worker : tavro::test::workers()) {
        if (const char* mode = std::getenv(worker.variable)) {
            status = worker.run(mode);
            return true;
        }
    }
    return false;
}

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
