/*
 * Collects five small parts of the play card on one sheet, most of them built by a helper that
 * fixes size and state. States that would otherwise come from a timer or the mouse are set
 * directly, by calling onTimeout() or setHovered(). The status light and the talking widget go
 * through onDark(), which wraps them in a dark frame that the sheet receives in their place.
 */
#include "GallerySheet.h"
#include "RecordStatusLightWidget.h"
#include "RecordTypeLabel.h"
#include "TalkingWidget.h"
#include "TitleButton.h"
#include "VoiceCallToolButton.h"

#include <QHBoxLayout>

namespace {

QWidget* onDark(QWidget* child, const QSize& size)
{
    auto* frame = new QWidget();
    frame->setStyleSheet(QStringLiteral("background:#1E1E1E"));
    frame->resize(size);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(8, 8, 8, 8);
    // The frame becomes the child's parent and so owns it; callers hand over a new widget and keep
    // only the frame.
    child->setParent(frame);
    layout->addWidget(child, 0, Qt::AlignCenter);
    return frame;
}

QWidget* light(bool dark)
{
    auto* dot = new RecordStatusLightWidget();
    dot->setFixedSize(12, 12);
    // A new light starts lit, so one timer step by hand makes it dark.
    if (dark)
        dot->onTimeout();
    return onDark(dot, QSize(40, 40));
}

QWidget* legend(const QString& text, const QColor& color)
{
    auto* label = new RecordTypeLabel(text);
    label->resize(100, 24);
    // An invalid colour, such as QColor(), means the label keeps the look it was made with.
    if (color.isValid())
        label->setIconColor(color);
    return label;
}

QWidget* titleButton(bool checked, bool hovered)
{
    auto* button = new TitleButton(QStringLiteral("Live"));
    button->resize(140, 40);
    button->setChecked(checked);
    button->setHovered(hovered);
    return button;
}

QWidget* callButton(double level, bool enabled)
{
    auto* button = new VoiceCallToolButton();
    button->setBackgroundColor(QColor("#2AB852"));
    button->setRadius(12);
    button->setText(QStringLiteral("Accept"));
    button->resize(100, 44);
    button->setEnabled(enabled);
    // Only whether level is above 0 counts: 0.2 runs one timer step and is not itself passed to
    // the button.
    if (level > 0)
        button->onTimeout();
    return button;
}

} // namespace

WARDEYE_GALLERY_SHEET(PlayCardParts)
{
    sheet.addRow("RecordStatusLightWidget");
    sheet.addCell("lit", light(false));
    sheet.addCell("dark", light(true));
    sheet.addRow("RecordTypeLabel");
    sheet.addCell("no colour", legend(QStringLiteral("Recording"), QColor()));
    sheet.addCell("#5A80E5", legend(QStringLiteral("Recording"), QColor("#5A80E5")));
    sheet.addCell("#FD7A50", legend(QStringLiteral("Event"), QColor("#FD7A50")));
    sheet.addCell("no text", legend(QString(), QColor("#5A80E5")));
    sheet.addRow("TalkingWidget");
    sheet.addCell("default", onDark(new TalkingWidget(), QSize(120, 56)));
    auto* longer = new TalkingWidget();
    longer->setText(QStringLiteral("Talking to the gate"));
    sheet.addCell("longer text", onDark(longer, QSize(220, 56)));
    // A new widget is made in each call, because its default text is set at construction.
    galleryInLanguages(
        [&](const QString& lang) { sheet.addCell("as made, " + lang, onDark(new TalkingWidget(), QSize(140, 56))); });
    sheet.addRow("TitleButton");
    sheet.addCell("plain", titleButton(false, false));
    sheet.addCell("hover", titleButton(false, true));
    sheet.addCell("checked", titleButton(true, false));
    sheet.addRow("VoiceCallToolButton");
    sheet.addCell("level 0", callButton(0.0, true));
    sheet.addCell("level 0.2", callButton(0.2, true));
    sheet.addCell("disabled", callButton(0.0, false));
}
