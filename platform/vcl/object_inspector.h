// TObjectInspector: the designer's tool window that lists the published
// properties of the selected control from the class registry, one editor per
// property type (numbers, text, Booleans, enumerations, sets, colours, fonts,
// string lists, pictures), and writes each change back through the designer.
// Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class TDreamDesigner;
struct TPropertyInfo;

class TObjectInspector : public QWidget
{
    Q_OBJECT

public:
    TObjectInspector(TDreamDesigner* designer, QWidget* parent);

    // The control whose properties are shown: the first of the selection, or the
    // page surface when nothing is selected.
    QWidget* inspected() const { return m_inspected; }
    // Rebuilds the rows for the current selection.
    void refresh();
    // Reads every shown value again (after a move, an edit).
    void reload();

    // The property names shown, dotted for groups, in order ("Name" first).
    QStringList shownProperties() const;
    // The editor of a shown property; nullptr when it is not shown.
    QWidget* editorFor(const QString& propertyName) const;
    // Sets a property as its editor would, on every selected control that has it;
    // false when the inspected control does not publish it or it is hidden.
    bool setValue(const QString& propertyName, const QVariant& value);
    // Renames the inspected control as the Name row does; shows the refusal and
    // returns false for a name that is not an identifier or is taken.
    bool rename(const QString& name);

private:
    struct Row
    {
        QString name;
        const TPropertyInfo* info = nullptr;
        QTreeWidgetItem* item = nullptr;
        QWidget* editor = nullptr;
        std::function<void()> load;
    };

    QList<QWidget*> targets() const;
    void fillComponentList();
    void addNameRow();
    void addPropertyRow(const TPropertyInfo* info, QTreeWidgetItem* parent);
    QTreeWidgetItem* groupItem(const QString& group);
    QWidget* makeEditor(Row& row);
    QWidget* makeSetEditor(Row& row);
    QWidget* makeColorEditor(Row& row);
    QWidget* makeStringListEditor(Row& row);
    QWidget* makePictureEditor(Row& row);
    void chooseFont();
    void apply(const TPropertyInfo* info, const QVariant& value);
    QVariant valueOf(const TPropertyInfo* info) const;

    TDreamDesigner* m_designer;
    QComboBox* m_components = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPointer<QWidget> m_inspected;
    QList<Row> m_rows;
    QList<QPair<QString, QTreeWidgetItem*>> m_groups;
    bool m_loading = false;
};
