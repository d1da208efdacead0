// Test support for the terminal: the store, settings and forms of one test.
#include "tests/support/terminal/terminal_fixture.h"

#include "platform/db/dictionary.h"
#include "platform/db/tbtable.h"
#include "platform/vcl/application.h"
#include "terminal/startup.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QList<tavro::db::TableDef> tablesWithout(const QStringList& omitted)
{
    QList<tavro::db::TableDef> tables;
    for (const tavro::db::TableDef& table : tavro::db::storeDictionary()) {
        if (!omitted.contains(table.name, Qt::CaseInsensitive))
            tables.append(table);
    }
    return tables;
}

} // namespace

TerminalFixture::TerminalFixture(const QStringList& omittedTables)
    : m_store(std::make_unique<StoreFixture>(tablesWithout(omittedTables)))
{
    m_spooler.setDefaultDestination(QStringLiteral("DefaultQueue"));
    tavro::terminal::setProgramFileName(m_store->tempPath(QStringLiteral("bin/tillbrook")));
}

TerminalFixture::~TerminalFixture()
{
    tavro::terminal::endRun();
    tavro::terminal::setProgramFileName({});
}

QString TerminalFixture::programFile() const
{
    return m_store->tempPath(QStringLiteral("bin/tillbrook"));
}

QString TerminalFixture::iniFile() const
{
    return m_store->tempPath(QStringLiteral("bin/Tillbrook.ini"));
}

void TerminalFixture::writeIni(const QString& text) const
{
    QDir().mkpath(m_store->tempPath(QStringLiteral("bin")));
    QFile file(iniFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << iniFile().toStdString();
    file.write(text.toUtf8());
}

void TerminalFixture::createSaleScreen()
{
    Application->CreateForm(Form1);
}

void TerminalFixture::createDataModule()
{
    dm = new Tdm;
    dm->runCreate();
}

void TerminalFixture::startTerminal()
{
    tavro::terminal::runStartup();
}

QStringList TerminalFixture::takeOkMessages()
{
    QStringList texts;
    for (const tavro::test::ShownDialog& d : m_host.shown()) {
        if (d.className == QLatin1String("TwMessageOk"))
            texts << d.caption + QStringLiteral(": ") + d.text;
    }
    m_host.clearRecord();
    return texts;
}

void TerminalFixture::addRow(const QString& table, const QVariantMap& fields)
{
    TtbTable t;
    t.setTableName(table);
    t.Open();
    t.Append();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        t.FieldByName(it.key()).setValue(it.value());
    t.Post();
    t.Close();
}

namespace tavro::test {

void acceptOperator(const QString& code, int level, const QString& slsp)
{
    Form1->Context().clearOperator();
    Form1->Context().acceptOperator({code, slsp, level});
}

void runSale(double tran, const QString& station, const QString& customer, int priceLevel,
             int receiptCopies)
{
    tavro::terminal::SaleContext& context = Form1->Context();
    if (context.SaleStarted())
        context.finishSale();
    context.acceptStation(station, receiptCopies);
    context.startSale(tran);
    if (!customer.isEmpty())
        context.setCustomer(customer, priceLevel);
    else
        context.setPriceLevel(priceLevel);
}

void endSale()
{
    Form1->Context().finishSale();
}

void changeSettings(const std::function<void(tavro::terminal::TerminalSettings&)>& change)
{
    tavro::terminal::TerminalSettings settings = Form1->Settings();
    change(settings);
    Form1->Core().setSettings(settings);
}

} // namespace tavro::test
