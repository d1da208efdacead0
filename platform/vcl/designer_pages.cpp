// TDreamDesigner's page files: reading a page into a panel or as a new panel,
// and writing a panel, through the page I/O of the class registry. Part of the
// forms-on-Qt layer (platform/vcl).
#include "platform/vcl/designer.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/component_io.h"
#include "platform/vcl/object_inspector.h"
#include "platform/vcl/panel.h"

void TDreamDesigner::LoadFromFile(const QString& fileName, QWidget* control)
{
    auto* panel = qobject_cast<TPanel*>(control);
    if (!panel)
        throw Exception(QStringLiteral("A page can only be read into a panel"));
    clearSelection();
    m_warnings = readPageInto(fileName, panel);
    pageReplaced();
}

QWidget* TDreamDesigner::LoadNewComponent(const QString& fileName, QWidget* parent)
{
    clearSelection();
    TPageRead read = readPageAsChild(fileName, parent);
    m_warnings = read.warnings;
    pageReplaced();
    return read.panel;
}

void TDreamDesigner::SaveToFile(const QString& fileName, QWidget* control)
{
    Q_ASSERT(control);
    writePage(fileName, *control);
}

void TDreamDesigner::pageReplaced()
{
    updateOverlay();
    if (m_inspector)
        m_inspector->refresh();
    emit selectionChanged();
}
