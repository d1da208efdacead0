// The sale screen's settings: Tillbrook.ini beside the program read once into
// the core's TerminalSettings, and what the options change on the screen.
// Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/os/spooler.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/panel.h"
#include "terminal/sale_devices.h"

void TForm1::ReadSettings()
{
    const QString programFile = tavro::terminal::programFileName();
    IniFile = std::make_unique<TIniFile>(tavro::terminal::settingsFileOf(programFile));
    Core().setSettings(tavro::terminal::readTerminalSettings(
        *IniFile, programFile, tavro::os::spooler().defaultDestination()));
    const tavro::terminal::TerminalSettings& settings = Settings();

    AHMAppStarter1 = {QStringLiteral("catlook.exe"), settings.CatalogPath, true};

    if (settings.NoQuantity)
        eQuan->setEnabled(false);

    Panel4->setVisible(settings.ShowStandardButtons);
    pnlItem->setVisible(settings.ShowItemCode);
    if (!settings.ShowStandardButtons)
        Panel3->setWidth(Panel8->Width());

    Devices->DrawerCodes.clear();
    Devices->loadCutCodes();
}
