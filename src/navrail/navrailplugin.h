#pragma once
// The plug-in's root object: hands out the control by class name and makes
// the nodes and categories that fill it.

#include "navrail/navrailapi.h"

#include <QObject>

class NavrailPlugin final : public QObject, public NavrailFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NavrailFactory_iid FILE "navrail.json")
    Q_INTERFACES(NavrailFactory)

public:
    QStringList ControlClasses() const override;
    Navrail *CreateControl(const QString &className, QWidget *parent) override;
    std::shared_ptr<NavrailNode> CreateNode(const QString &text, const QPixmap &image) override;
    std::shared_ptr<NavrailNode> CreateNode(const QString &text, const QPixmap &image,
                                            const QVariant &itemData) override;
    std::shared_ptr<NavrailNode> CreateNode(const QString &text, int nodeType) override;
    std::shared_ptr<NavrailCategory> CreateCategory(const QString &text, bool isExpanded) override;
    std::shared_ptr<NavrailCategory> CreateCategory(const QString &text, bool isExpanded,
                                                    const QVariant &itemData) override;
};
