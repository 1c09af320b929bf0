/*
 * Pictures the list widget with its base look, with each row preset and as a text menu. list()
 * builds the row variants from a preset and SampleRow widgets, while the menu uses plain text
 * items.
 */
#include "BaseListViewItemWidget.h"
#include "BaseListWidget.h"
#include "GallerySheet.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// A row that tints itself while hovered.
class SampleRow : public BaseListViewItemWidget
{
public:
    explicit SampleRow(const QString &text)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->addWidget(new QLabel(text, this));
        // Gives the row its first style before any hover change. Called from the constructor, it
        // runs this class's own version.
        updateStyle();
    }

protected:
    void updateStyle() override
    {
        setStyleSheet(isHovered() ? QStringLiteral("background:#F4F7FF;color:#5A80E5")
                                  : QStringLiteral("background:transparent;color:#333333"));
    }
};

using Preset = void (BaseListWidget::*)();

BaseListWidget *list(Preset preset, int rows, bool hoverSecond)
{
    auto *l = new BaseListWidget();
    // A null preset leaves the base look; otherwise the preset is applied before any row is added.
    if (preset)
        (l->*preset)();
    l->resize(260, 200);
    for (int i = 0; i < rows; ++i) {
        // Only the third row gets the long name; for the others %2 becomes empty, as in "Row 1".
        auto *row = new SampleRow(QStringLiteral("Row %1%2").arg(i + 1).arg(i == 2 ? " with a long name that runs on" : ""));
        l->addWidget(row, i, -1);
        if (hoverSecond && i == 1)
            row->setHovered(true);
    }
    return l;
}

} // namespace

WARDEYE_GALLERY_SHEET(BaseListWidget)
{
    sheet.addRow("Base sheet (thin scroll bar), second row hovered");
    sheet.addCell("base", list(nullptr, 9, true));
    sheet.addRow("Presets");
    sheet.addCell("tour list, 49", list(&BaseListWidget::setTourListStyle, 5, false));
    sheet.addCell("account sharing, 62", list(&BaseListWidget::setAccountSharingStyle, 4, false));
    sheet.addCell("download details, 80", list(&BaseListWidget::setDownloadDetailsStyle, 4, false));
    sheet.addCell("alarm event, 60", list(&BaseListWidget::setAlarmEventItemStyle, 4, false));
    sheet.addRow("Text rows");
    auto *menu = new BaseListWidget();
    menu->setMenuItemStyle();
    menu->resize(220, 170);
    menu->addItems({"+86 China", "+852 Hong Kong", "+886 Taiwan", "+1 United States"});
    menu->item(1)->setSelected(true);
    // Without flags the item can be neither selected nor enabled, which gives the disabled look
    // for the last entry.
    menu->item(3)->setFlags(Qt::NoItemFlags);
    sheet.addCell("menu: selected, disabled", menu);
}
