// The common-dialog seam and the program's Qt dialogs behind it. Part of the
// forms-on-Qt layer (platform/vcl).
#include "platform/vcl/file_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QStringList>

namespace tavro::vcl {
namespace {

class QtFileDialogs : public FileDialogs
{
public:
    bool openFile(QWidget* parent, const FileDialogRequest& request, QString& fileName) override
    {
        const QString chosen = QFileDialog::getOpenFileName(parent, request.caption,
                                                            request.fileName, request.filter);
        if (chosen.isEmpty())
            return false;
        fileName = chosen;
        return true;
    }

    bool saveFile(QWidget* parent, const FileDialogRequest& request, QString& fileName) override
    {
        QFileDialog dialog(parent, request.caption, request.fileName, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        fileName = dialog.selectedFiles().front();
        return true;
    }

    bool chooseColor(QWidget* parent, QColor& color) override
    {
        const QColor chosen = QColorDialog::getColor(color, parent);
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }

    bool chooseFont(QWidget* parent, QFont& font) override
    {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        if (ok)
            font = chosen;
        return ok;
    }
};

QtFileDialogs g_qtDialogs;
FileDialogs* g_installed = nullptr;

} // namespace

FileDialogs& fileDialogs()
{
    return g_installed ? *g_installed : g_qtDialogs;
}

FileDialogs* setFileDialogs(FileDialogs* dialogs)
{
    FileDialogs* previous = g_installed;
    g_installed = dialogs;
    return previous;
}

QString qtFileFilter(const QString& vclFilter)
{
    const QStringList parts = vclFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace tavro::vcl
