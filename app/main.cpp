// Horoskop: computes and draws a horoscope chart for a moment and a place of birth.
#include "horoskop_application.h"
#include "tfphase.h"

int main(int argc, char** argv) {
    HoroskopApplication application(argc, argv);
    Tfphase window;
    window.show();
    return HoroskopApplication::exec();
}
