// A rounded rectangle drawn with a pen and a brush, behind the about box's texts.
#pragma once

#include <QColor>
#include <QWidget>

// Makes the font of a word-wrapped label of fixed size smaller, a pixel at a time, until its
// text fits the label's rectangle (at least 8 pixels), its lines at most maxWidth wide when
// maxWidth is given.
class QLabel;
void FitLabelFont(QLabel* label, int maxWidth = 0);

class THintShape : public QWidget {
  public:
    THintShape(QWidget* parent, const QColor& brush);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor brush_;
};
