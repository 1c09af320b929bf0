/*
 * Pictures the base dialog with a central widget, with its confirm button hovered, and with that
 * button disabled under a long title.
 */
#include "BaseDialog.h"
#include "BasicPushButton.h"
#include "GallerySheet.h"

#include <QLabel>

namespace {

// Reaches the inherited okBtn from inside the class, so the sheet can set its states without a
// mouse.
class SampleDialog : public BaseDialog
{
public:
    explicit SampleDialog(const QString &title)
        : BaseDialog(title)
    {
    }
    void hoverConfirm() { okBtn->setHovered(true); }
    void disableConfirm() { okBtn->setEnabled(false); }
};

} // namespace

WARDEYE_GALLERY_SHEET(BaseDialog)
{
    sheet.addRow("Title bar, central area, button bar");
    auto *plain = new SampleDialog(QStringLiteral("Edit group"));
    auto *content = new QLabel(QStringLiteral("Group name: Front yard"));
    content->setMargin(20);
    // Only this dialog gets content; the other two show the central area empty.
    plain->setCentralWidget(content);
    sheet.addCell("normal", plain);
    auto *hover = new SampleDialog(QStringLiteral("Edit group"));
    hover->hoverConfirm();
    sheet.addCell("confirm hovered", hover);
    auto *disabled = new SampleDialog(QStringLiteral("A rather long dialog title that runs on and on"));
    disabled->disableConfirm();
    sheet.addCell("confirm disabled, long title", disabled);
}
