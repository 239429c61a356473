#include "platform/painted_face.h"

#include "core/text_contrast.h"

#include <QPalette>
#include <QWidget>

namespace numora::platform {

namespace {

// Disabled texts keep the style's grey: they say the control cannot act.
void paintRoles(QWidget *widget, std::initializer_list<QPalette::ColorRole> faces,
                std::initializer_list<QPalette::ColorRole> texts, const QColor &face, const QColor &text)
{
    const QColor readable = readableShadeOn(text, face);
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (auto role : faces)
            palette.setColor(group, role, face);
    for (auto group : {QPalette::Active, QPalette::Inactive})
        for (auto role : texts)
            palette.setColor(group, role, readable);
    widget->setPalette(palette);
}

} // namespace

void paintFace(QWidget *widget, const QColor &face, const QColor &text)
{
    paintRoles(widget, {QPalette::Window, QPalette::Button}, {QPalette::WindowText, QPalette::ButtonText},
               face, text);
}

void paintBase(QWidget *widget, const QColor &base, const QColor &text)
{
    paintRoles(widget, {QPalette::Base, QPalette::AlternateBase}, {QPalette::Text}, base, text);
}

} // namespace numora::platform
