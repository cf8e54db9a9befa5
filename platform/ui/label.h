#pragma once
// A label: a caption drawn on the window, optionally with a single border. Change runs when the
// caption changes; a label that grows with its text keeps its width, wraps its lines at it and
// takes the height of its text.
#include "platform/ui/captioned.h"
#include "platform/ui/wrapped_text.h"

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
    // Off: "&" is drawn as it stands instead of marking an access key.
    void setUseMnemonic(bool on);
    // Wraps the caption at the label's width and grows or shrinks its height to the text. Such
    // a label draws its caption itself: it lays out only what changed of it and draws only what
    // is in view, so text added at its end costs the same however long the caption is.
    void setGrowsWithText(bool on);
    int heightForWidth(int width) const override;

signals:
    void Change();
    // Button 1 left, 2 right, 4 middle; shift state as for keys; position in twips.
    void MouseDown(int Button, int Shift, double X, double Y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void show(const QString& caption);
    void fitHeight();

    QString m_caption;
    bool m_useMnemonic = true;
    bool m_growsWithText = false;
    WrappedText m_wrapped;
};

} // namespace ui
