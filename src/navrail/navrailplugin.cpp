/*
 * Implements the plug-in's factory. CreateControl builds a NavrailControl only for the one class
 * name that ControlClasses reports. The CreateNode and CreateCategory overloads each wrap a new
 * implementation object in a shared pointer, passing their arguments through unchanged.
 */
#include "navrail/navrailplugin.h"

#include "navrail/navrailcategoryimpl.h"
#include "navrail/navrailcontrol.h"
#include "navrail/navrailnodeimpl.h"

namespace {
// The one class name; ControlClasses reports it and CreateControl compares against it, so the two
// always agree.
const QString controlClass = QStringLiteral("Navrail");
}

QStringList NavrailPlugin::ControlClasses() const
{
    return {controlClass};
}

Navrail *NavrailPlugin::CreateControl(const QString &className, QWidget *parent)
{
    // Any other name, even one differing only in case, gets no control.
    if (className != controlClass)
        return nullptr;
    return new NavrailControl(parent);
}

std::shared_ptr<NavrailNode> NavrailPlugin::CreateNode(const QString &text, const QPixmap &image)
{
    return std::make_shared<NavrailNodeImpl>(text, image);
}

std::shared_ptr<NavrailNode> NavrailPlugin::CreateNode(const QString &text, const QPixmap &image,
                                                       const QVariant &itemData)
{
    return std::make_shared<NavrailNodeImpl>(text, image, itemData);
}

std::shared_ptr<NavrailNode> NavrailPlugin::CreateNode(const QString &text, int nodeType)
{
    return std::make_shared<NavrailNodeImpl>(text, nodeType);
}

std::shared_ptr<NavrailCategory> NavrailPlugin::CreateCategory(const QString &text, bool isExpanded)
{
    return std::make_shared<NavrailCategoryImpl>(text, isExpanded);
}

std::shared_ptr<NavrailCategory> NavrailPlugin::CreateCategory(const QString &text, bool isExpanded,
                                                               const QVariant &itemData)
{
    return std::make_shared<NavrailCategoryImpl>(text, isExpanded, itemData);
}
