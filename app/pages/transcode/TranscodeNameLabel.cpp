#include "TranscodeNameLabel.h"

#include "AppLook.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QSizePolicy>

TranscodeNameLabel::TranscodeNameLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TranscodeNameLabel::setName(const QString& name)
{
    m_name = name;
    setToolTip(name);
    fit();
}

void TranscodeNameLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void TranscodeNameLabel::fit()
{
    // The kit's measure and ellipsis: QFontMetrics drops the ellipsis with
    // the program's font, and a cut name read as whole.
    setText(AppLook::elidedText(fontMetrics(), m_name, Qt::ElideMiddle, qMax(0, contentsRect().width())));
}
