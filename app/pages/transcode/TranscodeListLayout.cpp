/*
 * Builds the header and list shared by the transcoding lists, and installs them as the layout of
 * the widget passed in. Qt allows one layout per widget, so `owner` must not have one already, and
 * this can be called once for each owner.
 */
#include "TranscodeListLayout.h"

#include "BaseListWidget.h"
#include "LineFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

BaseListWidget* buildTranscodeList(QWidget* owner, const QString& preview, const QString& information,
                                   int beforeInformation, int afterInformation)
{
    auto* header = new QFrame(owner);
    header->setFixedHeight(60);
    auto* previewLabel = new QLabel(preview, header);
    // The width of the icon in both kinds of row; changing it here alone would shift the dividing
    // line away from theirs.
    previewLabel->setFixedWidth(160);
    previewLabel->setAlignment(Qt::AlignCenter);
    auto* informationLabel = new QLabel(information, header);
    informationLabel->setAlignment(Qt::AlignCenter);
    auto* headerLine = new LineFrame(Qt::Vertical, header);
    headerLine->setFixedHeight(60);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->setAlignment(Qt::AlignVCenter);
    headerLayout->addWidget(previewLabel);
    headerLayout->addWidget(headerLine);
    // With 0 the information title starts directly at the line.
    if (beforeInformation > 0)
        headerLayout->addSpacing(beforeInformation);
    headerLayout->addWidget(informationLabel, 1);
    headerLayout->addSpacing(afterInformation);

    auto* list = new BaseListWidget(owner);
    list->setTranscodeItemStyle();

    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(new LineFrame(Qt::Horizontal, owner));
    // The list takes the height left by the fixed header and the rule.
    layout->addWidget(list, 1);
    return list;
}
