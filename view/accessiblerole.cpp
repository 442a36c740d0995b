// SPDX-License-Identifier: MIT

#include "accessiblerole.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Gives widgets an accessible role of the caller's choosing through Qt's accessibility factory.
// SetAccessibleRole() stores the role, and the keyboard window if there is one, as dynamic
// properties on the widget; RoleFactory() reads them back when Qt asks for an interface and builds
// a CRoleAccessible from them. The properties are the only link between the two.
const char ROLE_PROPERTY[] = "zorvexAccessibleRole";
const char KEYBOARD_PROPERTY[] = "zorvexKeyboardWindow";

class CRoleAccessible : public QAccessibleWidget
{
public:
    CRoleAccessible(QWidget *pWidget, QAccessible::Role eRole, QWindow *pKeyboardWindow)
        : QAccessibleWidget(pWidget, eRole)
        , m_pKeyboardWindow(pKeyboardWindow)
    { }

    // The QPointer turns null when the keyboard window is destroyed, and the widget then reports
    // its ordinary state again.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (m_pKeyboardWindow) {
            state.focusable = true;
            state.focused = QGuiApplication::focusWindow() == m_pKeyboardWindow;
        }
        return state;
    }

private:
    QPointer<QWindow> m_pKeyboardWindow;
};

QAccessibleInterface *RoleFactory(const QString &, QObject *pObject)
{
    auto *pWidget = qobject_cast<QWidget *>(pObject);
    if (!pWidget)
        return nullptr;
    const QVariant role = pWidget->property(ROLE_PROPERTY);
    // A null answer leaves the object to Qt's other factories, so widgets without the property
    // keep their usual interface.
    if (!role.isValid())
        return nullptr;
    auto *pKeyboard
        = qobject_cast<QWindow *>(pWidget->property(KEYBOARD_PROPERTY).value<QObject *>());
    return new CRoleAccessible(pWidget, static_cast<QAccessible::Role>(role.toInt()), pKeyboard);
}

} // namespace

void SetAccessibleRole(QWidget &widget, QAccessible::Role eRole, QWindow *pKeyboardWindow)
{
    static const bool bInstalled = (QAccessible::installFactory(RoleFactory), true);
    Q_UNUSED(bInstalled);
    widget.setProperty(ROLE_PROPERTY, static_cast<int>(eRole));
    if (!pKeyboardWindow)
        return;
    widget.setProperty(KEYBOARD_PROPERTY, QVariant::fromValue<QObject *>(pKeyboardWindow));
    QWidget *pWidget = &widget;
    // With the widget as context object the connection ends when the widget dies, so the lambda
    // cannot run with a dangling pWidget.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, pWidget,
        [pWidget, pKeyboardWindow](QWindow *pFocus) {
            if (pFocus != pKeyboardWindow)
                return;
            QAccessibleEvent event(pWidget, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        });
}
