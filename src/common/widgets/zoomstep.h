#pragma once

#include <functional>

namespace kelvora {

class PageView;

// What the zoom step needs of a document image view: its zoom percentage and a redraw at the
// current zoom. A view without an image, or one that refuses a value, throws.
class NagyithatoNezet {
  public:
    virtual ~NagyithatoNezet() = default;
    virtual double nagyitas() const = 0;
    virtual void setNagyitas(int szazalek) = 0;
    virtual void ujrarajzol() = 0;
};

// The zoom step on the program's document view: a view with nothing open refuses the step.
class PageViewZoom final : public NagyithatoNezet {
  public:
    explicit PageViewZoom(PageView& view) : view_(view) {}
    double nagyitas() const override;
    void setNagyitas(int szazalek) override;
    void ujrarajzol() override;

  private:
    PageView& view_;
};

inline constexpr int kNagyitasMin = 2;
inline constexpr int kNagyitasMax = 500;

// Steps the view's zoom by `lepes` percent (the buttons pass +5 and -5): the current zoom rounded to
// a whole number, plus the step, kept within 2 and 500 percent (with the system beep when it had to
// be kept), written back to the view and redrawn. munkamenet().NagyitasErtek holds the new zoom.
// Never throws: any failure of the view ends the step with the beep.
void NagyitasLeptet(NagyithatoNezet& nezet, int lepes);

// The system beep; tests replace it (nullptr restores QApplication::beep).
void rendszerHangjelzes();
void setRendszerHangjelzes(std::function<void()> hangjelzes);

}  // namespace kelvora
