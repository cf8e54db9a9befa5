#pragma once
// A label: a caption drawn on the window, optionally with a single border.
#include "platform/ui/captioned.h"

#include <QLabel>

namespace ui {

class Label : public QLabel, public Captioned {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const override { return m_caption; }
    void setCaption(const QString& caption) override;
    // A single sunken border, as the value labels of statistics have.
    void setSingleBorder(bool on);

private:
    QString m_caption;
};

} // namespace ui
