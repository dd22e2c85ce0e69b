#pragma once

namespace kelvora::clients {

// The hourglass on the main window while a look-up or a save works; back to the default pointer
// when done() is called or the object goes (whichever comes first).
class Homokora {
  public:
    Homokora();
    ~Homokora() { done(); }
    Homokora(const Homokora&) = delete;
    Homokora& operator=(const Homokora&) = delete;
    void done();

  private:
    bool on_ = false;
};

}  // namespace kelvora::clients
