// The shape dialog: the program's or the user's shapes listed by their names in the
// current language, a preview of the chosen one, mirrors in X and Y, deleting a user's shape,
// Select and Cancel. The loaded shape and the chosen entry are the caller's and outlive the
// dialog; a Cancel leaves the chosen entry 0.
#pragma once

#include <array>
#include <vector>

#include "model/extras/Shapes.h"
#include "ui/dialogs/DialogBase.h"

class QComboBox;
class QLabel;
class QListWidget;

namespace bw {

class SelShape : public ConvertDialog {
    Q_OBJECT
public:
    // `programShapes` holds the program's shapes, `userShapes` the user's.
    SelShape(AppContext& ctx, QWidget* owner, const QString& programShapes, const QString& userShapes,
             LoadedShape& shape, int& chosen);

    QComboBox* cWht = nullptr;           // which shapes: 0 the program's, 1 the user's
    QListWidget* cShp = nullptr;         // display names, sorted; item data = the entry's index
    QLabel* cPrv = nullptr;              // preview
    std::array<QLabel*, 2> cLgd{};       // 1: "Preview"
    std::array<QPushButton*, 5> cBtn{};  // 0 Cancel, 1 Select, 2 Mirror X, 3 Mirror Y, 4 Delete

    const std::vector<ShapeEntry>& Entries() const { return entries_; }
    // The preview's failure position after a shape that could not be read; -1 after one that was.
    int PreviewFailure() const { return failure_; }

protected:
    void changeEvent(QEvent* event) override;
    QPushButton* DefaultButton() const override { return cBtn[0]; }
    void Quit() override;

private:
    void ListShapes();
    void OnRow();
    void LoadAndPreview();
    void Preview();
    void Mirror(bool y);
    void Delete();
    // The folder of the set on show.
    const QString& Folder() const;

    QString programFolder_, userFolder_;
    LoadedShape& shape_;
    int& chosen_;
    std::vector<ShapeEntry> entries_;
    int failure_ = -1;
};

}  // namespace bw
