#pragma once
// A toolbar along the top edge of its window. Its buttons have a key, a style, a pressed value
// (check buttons), a picture from an image list, a tool tip and an enabled state; clicking one
// raises ButtonClick with the button (separators and placeholders raise nothing).
#include <QObject>
#include <QToolBar>

#include <vector>

namespace ui {

class ImageList;

enum class ButtonStyle { Default = 0, Check = 1, Separator = 3, Placeholder = 4 };

class ToolbarButton : public QObject {
    Q_OBJECT
public:
    ToolbarButton(QAction* action, const QString& key, ButtonStyle style, QObject* parent);

    QString Key() const { return m_key; }
    ButtonStyle Style() const { return m_style; }
    // 1 while a check button is pressed, else 0. Setting it raises no click.
    int Value() const;
    void setValue(int value);
    int Image() const { return m_image; }
    void setImage(int index);
    // Takes the picture with that key in the toolbar's image list.
    void setImage(const QString& key);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    bool Enabled() const;
    void setEnabled(bool on);
    bool Visible() const;
    void setVisible(bool on);

private:
    void showImage();

    QAction* m_action;
    QString m_key;
    ButtonStyle m_style;
    int m_image = 0;
};

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);

    void setImageList(ImageList* images) { m_images = images; }
    ImageList* imageList() const { return m_images; }
    ToolbarButton* AddButton(const QString& key = {}, ButtonStyle style = ButtonStyle::Default,
                             int image = 0, const QString& toolTip = {});
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // The button by position (from 1) or by key; fails like the image list when there is none.
    ToolbarButton* Buttons(int index) const;
    ToolbarButton* Buttons(const QString& key) const;

signals:
    void ButtonClick(ui::ToolbarButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<ToolbarButton*> m_buttons;
    ImageList* m_images = nullptr;
};

} // namespace ui
