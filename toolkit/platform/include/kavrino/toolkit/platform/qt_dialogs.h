// The real Dialogs: Qt's message, input and folder boxes.
#pragma once

#include <kavrino/toolkit/services.h>

namespace kavrino::toolkit {

class QtDialogs : public Dialogs {
public:
    // Boxes are modal to the active window.
    Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title = QString()) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText = QString()) override;
    QString pickFolder(QWidget* owner, const QString& title) override;
    void endWithoutBoxes() override { withoutBoxes_ = true; }

private:
    bool withoutBoxes_ = false;
};

} // namespace kavrino::toolkit
