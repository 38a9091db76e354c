// The collection editor: a modal dialog that lists a collection's items
// (a query's parameters), hosts the item editor found for the item class by
// name ("TLumColEditor_" + item class name), and applies each change made in
// the item editor to every selected item at once.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace lum {

class TCollection;
class TCollectionItem;

// The base of item editors. Hosted, it is a borderless child of its host
// at (1, 1), shown, and as large as its controls reach (the right and
// bottom edges plus the left and top margins).
class TLumColEditor : public QWidget {
public:
    using TChangeNotify = std::function<void(QObject* control)>;

    explicit TLumColEditor(QWidget* host = nullptr);

    // Loads item into the controls.
    virtual void ShowItem(TCollectionItem* item) = 0;
    // Writes the value of control, which changed, into item.
    virtual void ApplyChange(QObject* control, TCollectionItem* item) = 0;
    // Tells whoever set OnChange that control changed.
    void NotifyChange(QObject* control);

    TChangeNotify OnChange;

protected:
    // Once the controls are made: joins the host given at construction.
    void FinishHosting();

private:
    QWidget* host_;
};

// Item editors by class name: registering makes one findable at run time.
using TLumColEditorFactory = std::function<TLumColEditor*(QWidget* host)>;
void RegisterLumColEditor(const QString& className, TLumColEditorFactory create);
// EClassNotFound ("Class ... not found") when no editor has that name.
TLumColEditor* CreateLumColEditor(const QString& className, QWidget* host);

class TfrmLumCollectionEditor : public QDialog {
public:
    explicit TfrmLumCollectionEditor(QWidget* parent = nullptr);

    // Shows the editor modally for collection; a collection whose item class
    // has no editor shows the lookup error and no dialog.
    static void Edit(TCollection* collection, const QString& title);

    // Fills the dialog for collection and makes its item editor (raises the
    // lookup error); the first item is selected and shown.
    void Prepare(TCollection* collection, const QString& title);

    QListWidget* CollectionItems() const { return collectionItems_; }
    QWidget* Panel_Editor() const { return panelEditor_; }
    TLumColEditor* ItemEditor() const { return editor_; }
    QPushButton* OkButton() const { return okButton_; }
    // The items selected in the list, in list order.
    std::vector<TCollectionItem*> SelectedItems() const;

private:
    // Hands the changed control to the editor for every selected item.
    void ApplyChange(QObject* control);
    void ShowCurrent();
    TCollectionItem* ItemAt(int row) const;

    TCollection* collection_ = nullptr;
    QListWidget* collectionItems_;
    QWidget* panelEditor_;
    QPushButton* okButton_;
    TLumColEditor* editor_ = nullptr;
};

}  // namespace lum
