// Test support for the terminal: a fresh store made from the data dictionary
// with chosen tables left out, a Tillbrook.ini beside a program file of the
// test's own, the registry pointed at the store, the scripted modal host and a
// recording spooler, and the sale screen and data module built on them.
#pragma once

#include "tests/support/gui/scripted_modal_host.h"
#include "tests/support/recording_spooler.h"
#include "tests/support/store_fixture.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace tavro::terminal {
struct TerminalSettings;
}

class TerminalFixture
{
public:
    // A store holding every table of the dictionary except `omittedTables`.
    explicit TerminalFixture(const QStringList& omittedTables = {});
    ~TerminalFixture();
    TerminalFixture(const TerminalFixture&) = delete;
    TerminalFixture& operator=(const TerminalFixture&) = delete;

    // Writes Tillbrook.ini where the sale screen and the data module read it.
    void writeIni(const QString& text) const;
    QString iniFile() const;
    // The program file the terminal believes it runs from.
    QString programFile() const;

    // Creates Form1 (FormCreate runs), then the data module (DataModuleCreate runs).
    void createSaleScreen();
    void createDataModule();
    void createBoth()
    {
        createSaleScreen();
        createDataModule();
    }

    // The whole start-up as the program runs it: sale screen, data module and
    // every dialog that exists, in order.
    void startTerminal();
    // Appends one row to a table of the store (fields by name; others default).
    void addRow(const QString& table, const QVariantMap& fields);

    // The OK messages shown since the record was last cleared, each as
    // "caption: text"; clears the record.
    QStringList takeOkMessages();

    StoreFixture& store() { return *m_store; }
    tavro::test::ScriptedModalHost& host() { return m_host; }
    tavro::test::RecordingSpooler& spooler() { return m_spooler; }

private:
    std::unique_ptr<StoreFixture> m_store;
    tavro::test::ScriptedModalHost m_host;
    tavro::test::RecordingSpooler m_spooler;
};

namespace tavro::test {

// The running sale screen's context as the checks of a sale leave it, for tests
// of one step: the operator accepted, the station accepted, and the sale of a
// header the test has stored running with its customer (none: a cash sale).
void acceptOperator(const QString& code, int level = 0, const QString& slsp = QString());
void runSale(double tran, const QString& station, const QString& customer = QString(),
             int priceLevel = 1, int receiptCopies = 1);
// Ends the context's running sale, as the end of a sale leaves it.
void endSale();
// Changes the running sale screen's settings, as another Tillbrook.ini would.
void changeSettings(const std::function<void(tavro::terminal::TerminalSettings&)>& change);

} // namespace tavro::test
