#include "horoszeichnen.h"

namespace chart {

void horoszeichnen(Canvas& canvas, ChartHost& host, ChartReport* report) {
    (void)canvas;
    (void)report;
    host.planetList().clear();
    host.setSiderealTimeText(QString());
}

}  // namespace chart
