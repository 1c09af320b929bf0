#include "BaseDialog.h"

#include "BasicPushButton.h"
#include "IconButton.h"
#include "ResUtils.h"
#include "ScreenFit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

BaseDialog::BaseDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    // Title bar and button bar: a fixed-height band with a row layout.
    auto makeBar = [this](int height, int spacing) {
        auto* bar = new QFrame(this);
        bar->setFixedHeight(height);
        bar->setStyleSheet(QStringLiteral(".QFrame{background:%1}").arg(ResUtils::getColor(Color15).name()));
        auto* row = new QHBoxLayout(bar);
        row->setSpacing(spacing);
        row->setContentsMargins(20, 0, 12, 0);
        return std::make_pair(bar, row);
    };

    auto [titleFrame, titleLayout] = makeBar(60, 0);
    titleLabel = new QLabel(titleFrame);
    QFont titleFont = titleLabel->font();
    titleFont.setWeight(QFont::Bold);
    titleFont.setPixelSize(20);
    titleLabel->setFont(titleFont);
    closeBtn = new IconButton(QStringLiteral("title_close"), titleFrame);
    closeBtn->setFixedSize(22, 22);
    closeBtn->setIconSize(14, 14);
    closeBtn->setToolTip(tr("btn_text_closure_closure"));
    closeBtn->setAutoDefault(false);
    titleLayout->addWidget(titleLabel);
    titleLayout->addStretch();
    titleLayout->addWidget(closeBtn);
    mainLayout->addWidget(titleFrame);

    // The body scrolls where the dialog is smaller than its content (a
    // screen smaller than the one the dialog is drawn for), so that the
    // title bar and the buttons stay in view; with room enough it fills the
    // dialog as a plain widget would, with no bar and no frame.
    body = new QScrollArea(this);
    body->setObjectName(QStringLiteral("DialogBody"));
    body->setFrameShape(QFrame::NoFrame);
    body->setFocusPolicy(Qt::NoFocus);
    body->setWidgetResizable(true);
    body->horizontalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:horizontal{background:transparent;height:6px;margin:0px;border:none;}"
        "QScrollBar::handle:horizontal{border:none;border-radius:3px;background:#99D2D2D2;min-width:20px;}"
        "QScrollBar::handle:horizontal:hover,QScrollBar::handle:horizontal:pressed{background:#AAAAAA;}"
        "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:none;}"
        "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0px;height:0px;}"));
    centralWidget = new QWidget(body);
    body->setWidget(centralWidget);
    // The dialog's own background shows through.
    body->viewport()->setAutoFillBackground(false);
    centralWidget->setAutoFillBackground(false);
    mainLayout->addWidget(body, 1);

    QHBoxLayout* bottomLayout = nullptr;
    std::tie(bottomFrame, bottomLayout) = makeBar(76, 20);
    cancelBtn = new BasicPushButton(bottomFrame);
    cancelBtn->setText(tr("btn_text_closure_closure"));
    cancelBtn->setFixedSize(90, 42);
    cancelBtn->setBackgroundColor(Color29);
    cancelBtn->setBorderColor(Color17, 1);
    cancelBtn->setTextColor(Color8, ColorNone);
    cancelBtn->setAutoDefault(false);
    okBtn = new BasicPushButton(bottomFrame);
    okBtn->setText(tr("btn_text_confirm"));
    okBtn->setFixedSize(90, 42);
    okBtn->setBackgroundColor(Color21);
    okBtn->setDefault(true);
    bottomLayout->addStretch();
    bottomLayout->addWidget(cancelBtn);
    bottomLayout->addWidget(okBtn);
    mainLayout->addWidget(bottomFrame);

    // Lambdas call through the virtual table, so a subclass's override of a
    // slot takes effect without a connection of its own.
    connect(closeBtn, &QPushButton::clicked, this, [this] { onCloseBtnClicked(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { onCancelBtnClicked(); });
    connect(okBtn, &QPushButton::clicked, this, [this] { onOkBtnClicked(); });

    resize(590, 280);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(tr("app_name_wardeye_pro"));
    setTitle(title);
    okBtn->setFocus();
    closeBtn->setFocusPolicy(Qt::NoFocus);
}

BaseDialog::BaseDialog(QWidget* parent) : BaseDialog(QString(), parent) {}

void BaseDialog::setTitle(const QString& title)
{
    titleLabel->setText(title);
}

void BaseDialog::setCentralLayout(QLayout* layout)
{
    centralWidget->setLayout(layout);
}

void BaseDialog::setCentralWidget(QWidget* widget)
{
    auto* layout = new QHBoxLayout();
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    setCentralLayout(layout);
}

void BaseDialog::setVisible(bool visible)
{
    if (!visible || isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    // Bounded before the dialog places itself over its parent, so that it
    // is centred at the size it shows with. A dialog of one size (its
    // minimum its maximum) is given a smaller one: its layout gives the room
    // up where it stretches, and its body scrolls beyond that. Another is
    // made large enough for its body not to scroll, where the screen has
    // room for that.
    ensurePolished();
    const bool fixed = minimumSize() == maximumSize();
    const QSize room = ScreenFit::bounded(this, fixed ? size() : size().expandedTo(unscrolledMinimum()));
    if (fixed && room != size())
        ScreenFit::setFixedSize(this, size());
    else if (!fixed && room.expandedTo(minimumSize()) != size())
        resize(room.expandedTo(minimumSize()));
    const bool placedByCaller = testAttribute(Qt::WA_Moved);
    QDialog::setVisible(true);
    ScreenFit::keepOnScreen(this);
    // Centred over its parent. Qt's own centring guesses a frame of 10 x 40
    // for a window with none, and puts a frameless dialog that far up and to
    // the left. Along a side where that place runs off the screen, the
    // dialog is centred on the screen instead.
    if (!placedByCaller && parentWidget())
        ScreenFit::centreOver(this, parentWidget());
}

QSize BaseDialog::unscrolledMinimum() const
{
    // The layout's minimum with the body's own replaced by its content's.
    const QSize all = layout()->minimumSize();
    const QSize content = centralWidget->minimumSizeHint().expandedTo(centralWidget->minimumSize());
    return QSize(qMax(all.width(), content.width()),
                 all.height() - body->minimumSizeHint().height() + content.height());
}

void BaseDialog::onCloseBtnClicked()
{
    close();
}

void BaseDialog::onCancelBtnClicked()
{
    reject();
}

void BaseDialog::onOkBtnClicked()
{
    accept();
}

void BaseDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        isPressed = true;
        pressPos = event->globalPos();
    }
    QDialog::mousePressEvent(event);
}

void BaseDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        isPressed = false;
    QDialog::mouseReleaseEvent(event);
}

void BaseDialog::mouseMoveEvent(QMouseEvent* event)
{
    QDialog::mouseMoveEvent(event);
    if (!isPressed)
        return;
    move(pos() + event->globalPos() - pressPos);
    pressPos = event->globalPos();
}
