/*
 * A modal dialog shows the program's labels and, in the same spot of its layout, a read-only text
 * box for either of two longer texts. The constructor loads the picture and both texts from
 * compiled-in resources, builds the widgets and wires the buttons. After that, show_text and
 * show_about hide one page, show the other and set which buttons can be pressed, so the button of
 * the page in view is disabled. The flag revision_on_ outlives these switches, while paintEvent
 * draws the picture apart from the layout, in space the constructor reserves for it.
 */
#include "report/qt/about_box.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

// Resources of a static library are registered by hand, outside any namespace.
static void init_report_resources() { Q_INIT_RESOURCE(report); }

namespace belvane::report {

namespace {

// The layout and paintEvent both use these two values: the constructor keeps 10 + 60 = 70 pixels
// free at the top, and the picture is painted inside them.
constexpr QPoint BITMAP_AT{10, 10};
constexpr QSize BITMAP_SIZE{200, 60};

// The hidden button over the icon: it takes clicks and its mnemonic but
// draws nothing, so the icon shows through.
class InvisibleButton final : public QPushButton {
public:
    InvisibleButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setFlat(true);
        // Inside a dialog a push button is auto-default unless told otherwise, and could then take
        // Enter away from OK.
        setAutoDefault(false);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

QLabel* centred(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// An unknown number and a resource that cannot be opened both give an empty string, so a caller
// cannot tell them apart.
QString text_resource(int number) {
    // The registration has to come before the first ":/report/" path is looked up, or the file
    // would not be found.
    init_report_resources();
    const char* path = number == TEXT_WARRANTY ? ":/report/warranty.txt"
                       : number == TEXT_MAKERS ? ":/report/makers.txt"
                                               : nullptr;
    if (!path) return {};
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QPixmap about_bitmap() {
    init_report_resources();
    QPixmap picture(QStringLiteral(":/report/about.svg"));
    if (picture.isNull()) return picture;
    // Scaling ignores the aspect ratio by default, so the result is exactly 200 by 60: a 400 by
    // 100 picture would be squeezed to half its width but to 60 in height.
    return picture.size() == BITMAP_SIZE ? picture : picture.scaled(BITMAP_SIZE);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About Belvane"));
    // Both texts and the picture are read once here; switching pages and repainting use the
    // members and open no resource.
    bitmap_ = about_bitmap();
    warranty_text_ = text_resource(TEXT_WARRANTY);
    makers_text_ = text_resource(TEXT_MAKERS);

    // The icon with the hidden revision button on its place.
    auto* icon_place = new QWidget(this);
    icon_place->setFixedSize(32, 32);
    auto* icon = new QLabel(icon_place);
    QIcon program_icon = parent && !parent->windowIcon().isNull() ? parent->windowIcon() : QApplication::windowIcon();
    icon->setPixmap(program_icon.pixmap(32, 32));
    icon->setGeometry(0, 0, 32, 32);
    // Siblings stack in the order they are created, so the button has to come after the icon label
    // to lie above it and get the clicks. The "&v" gives it the mnemonic Alt+V.
    revision_button_ = new InvisibleButton(tr("&v"), icon_place);
    revision_button_->setObjectName(QStringLiteral("revision_button"));
    revision_button_->setGeometry(0, 0, 32, 32);

    title_ = centred(tr("presenting\nBelvane\nv. 1.00"), this);
    QFont big = title_->font();
    big.setBold(true);
    title_->setFont(big);
    revision_ = centred(tr("[ rev. 7 ]"), this);
    revision_->hide();
    lines_[0] = centred(tr("A household inventory for everything you own."), this);
    lines_[1] = centred(tr("From the Belvane household software project."), this);
    lines_[2] = centred(tr("Free software: see Warranty before you rely on it."), this);

    text_box_ = new QTextEdit(this);
    text_box_->setReadOnly(true);
    text_box_->setObjectName(QStringLiteral("text_box"));
    text_box_->hide();

    // Box 111 lies over the place of texts 106 to 109.
    auto* texts = new QWidget(this);
    auto* text_column = new QVBoxLayout(texts);
    text_column->setContentsMargins(0, 0, 0, 0);
    text_column->addWidget(title_);
    text_column->addWidget(revision_);
    text_column->addWidget(lines_[0]);
    text_column->addWidget(lines_[1]);
    text_column->addStretch();
    auto* place = new QGridLayout;
    // Both pages sit in the same grid cell. That works because one of them is hidden at any time:
    // the text box at first, then whichever page show_text or show_about puts away.
    place->addWidget(texts, 0, 0);
    place->addWidget(text_box_, 0, 0);
    texts_ = texts;

    ok_ = new QPushButton(tr("OK"), this);
    ok_->setDefault(true);
    warranty_ = new QPushButton(tr("Warranty"), this);
    makers_ = new QPushButton(tr("Makers"), this);
    about_ = new QPushButton(tr("About"), this);
    about_->setEnabled(false);
    // Without this, a focused button of these three would become the default one, and Enter would
    // press it instead of OK.
    for (QPushButton* b : {warranty_, makers_, about_}) b->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addSpacing(10);
    buttons->addWidget(warranty_);
    buttons->addWidget(makers_);
    buttons->addWidget(about_);
    buttons->addStretch();

    auto* middle = new QHBoxLayout;
    auto* icon_column = new QVBoxLayout;
    icon_column->addWidget(icon_place);
    icon_column->addStretch();
    middle->addLayout(icon_column);
    middle->addLayout(place, 1);
    middle->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    // Room for the bitmap painted at the top left.
    layout->addSpacing(BITMAP_AT.y() + BITMAP_SIZE.height());
    layout->addLayout(middle, 1);
    // The third line stands outside the swapped page, so it stays in view while a text is shown.
    layout->addWidget(lines_[2]);
    setMinimumSize(440, 300);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(warranty_, &QPushButton::clicked, this, [this] { show_text(TEXT_WARRANTY); });
    connect(makers_, &QPushButton::clicked, this, [this] { show_text(TEXT_MAKERS); });
    connect(about_, &QPushButton::clicked, this, &AboutBox::show_about);
    connect(revision_button_, &QPushButton::clicked, this, &AboutBox::toggle_revision);
    ok_->setFocus(Qt::OtherFocusReason);
}

void AboutBox::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (bitmap_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(BITMAP_AT, bitmap_, QRect(QPoint(0, 0), BITMAP_SIZE));
}

// Swaps the labels for a text; a number other than TEXT_WARRANTY gives the makers' text.
void AboutBox::show_text(int number) {
    texts_->hide();
    text_box_->setPlainText(number == TEXT_WARRANTY ? warranty_text_ : makers_text_);
    // Alignment belongs to each paragraph and setPlainText has just made new ones, so every block
    // is centred again on each call. Changing a block's format adds or removes no blocks, so
    // stepping with next() stays valid.
    for (QTextBlock block = text_box_->document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = cursor.blockFormat();
        format.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(format);
    }
    text_box_->show();
    // The focus moves before the pressed button is disabled below, since Qt passes the focus on by
    // itself when a focused widget is disabled. In the text box, the keyboard scrolls the text.
    text_box_->setFocus(Qt::OtherFocusReason);
    // While a text is shown neither a click nor Alt+V reaches the button, so revision_on_ keeps
    // its value for the return to the labels.
    revision_button_->setEnabled(false);
    warranty_->setEnabled(number != TEXT_WARRANTY);
    makers_->setEnabled(number == TEXT_WARRANTY);
    about_->setEnabled(true);
    ok_->setDefault(true);
}

void AboutBox::show_about() {
    text_box_->hide();
    texts_->show();
    revision_->setVisible(revision_on_);
    revision_button_->setEnabled(true);
    warranty_->setEnabled(true);
    makers_->setEnabled(true);
    about_->setEnabled(false);
    ok_->setDefault(true);
    ok_->setFocus(Qt::OtherFocusReason);
}

// Flips the flag that show_about reads later, so a revision line switched on is there again after
// a visit to the warranty.
void AboutBox::toggle_revision() {
    revision_on_ = !revision_on_;
    revision_->setVisible(revision_on_);
    ok_->setFocus(Qt::OtherFocusReason);
}

void show_about_box(QWidget* owner) {
    // The box lives on the stack: exec() runs until it is closed, and its child widgets are
    // destroyed with it on return.
    AboutBox box(owner);
    box.exec();
}

}  // namespace belvane::report
