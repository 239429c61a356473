#include "options/widgets/colors_options_page.h"

#include "core/prompt.h"
#include "mainwin/template_saving.h"
#include "options/widgets/color_grid.h"
#include "options/widgets/load_color_template_dialog.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::options {

ColorsOptionsPage::ColorsOptionsPage(settings::ColourScheme &scheme, const QString &settingsFolder, Prompt &prompt,
                                     bool readOnly, QWidget *parent)
    : QWidget(parent), scheme_(scheme), found_(scheme), settingsFolder_(settingsFolder), readOnly_(readOnly), prompt_(prompt),
      elements_(new QListWidget(this)), grid_(new TColorGrid(scheme, this)),
      save_(new QPushButton(QStringLiteral("&Save"), this)), load_(new QPushButton(QStringLiteral("&Load"), this))
{
    elements_->setObjectName(QStringLiteral("elements"));
    elements_->setAccessibleName(QStringLiteral("Elements"));
    save_->setObjectName(QStringLiteral("save"));
    load_->setObjectName(QStringLiteral("load"));
    // The names line up by their spaces ("DW   - ...") only in a fixed-pitch font.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    elements_->setFont(fixed);
    for (int element = 0; element < settings::kSchemeElementCount; ++element)
        elements_->addItem(settings::elementCaption(settings::SchemeElement(element)));
    connect(elements_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            grid_->setElement(settings::SchemeElement(row));
    });
    elements_->setCurrentRow(0);
    connect(save_, &QPushButton::clicked, this, &ColorsOptionsPage::saveAsTemplate);
    connect(load_, &QPushButton::clicked, this, &ColorsOptionsPage::loadTemplate);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(load_);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(elements_, 1);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
}

ColorsOptionsPage::~ColorsOptionsPage() = default;

bool ColorsOptionsPage::changed() const { return found_.changed(); }

void ColorsOptionsPage::restore()
{
    found_.restore();
    grid_->update();
}

void ColorsOptionsPage::saveAsTemplate()
{
    if (readOnly_) {
        prompt_.inform(mainwin::kReadOnlyTemplateNotSaved, MessageKind::Error, mainwin::kReadOnlyTemplatesReason);
        return;
    }
    bool accepted = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Save Colors As Template"),
                                               QStringLiteral("Template Name:"), QLineEdit::Normal, {}, &accepted);
    if (accepted)
        settings::saveSchemeAsTemplate(scheme_, name, settingsFolder_, prompt_);
}

void ColorsOptionsPage::loadTemplate()
{
    TLoadColorTemplateDlg dialog(scheme_, settingsFolder_, prompt_, readOnly_, this);
    dialog.exec();
    grid_->update();
}

} // namespace numora::options
