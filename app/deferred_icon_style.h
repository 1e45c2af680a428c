// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style: the platform's own in every respect but one. The menu bar makes
// the icon of its extension button, which shows only when the commands do not fit, as it is
// built; the style reads that icon's three pictures when it is first drawn, not at the start.
#pragma once

#include <QProxyStyle>

class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
  public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
};
