// The chart area: a widget without content of its own whose every paint is handed to its
// owner, which draws the whole area in one copy.
#pragma once

#include <QWidget>
#include <functional>

class PaintBox : public QWidget {
    Q_OBJECT
  public:
    using PaintHandler = std::function<void(QObject* sender)>;

    explicit PaintBox(QWidget* parent = nullptr);

    void setPaintHandler(PaintHandler handler) { handler_ = std::move(handler); }
    // True while the paint event runs: only then may a painter be opened on the widget.
    bool isPainting() const { return painting_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PaintHandler handler_;
    bool painting_ = false;
};
