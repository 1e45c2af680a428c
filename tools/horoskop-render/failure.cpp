// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

#include "order.h"

#include <exception>

namespace render {

// Throws the renderer's bad-input error and, at the other end, turns the exception being handled
// into one message and exit status by throwing it again and matching its type.
void Fail(const QString& message) {
    throw BadInput{message};
}

Failure CurrentFailure() {
    const auto shown = [](const QString& message) { return EscapeControls(message); };
    try {
        // With no exception being handled, this would end the program through std::terminate.
        throw;
    } catch (const BadInput& bad) {
        return {kBadInput, shown(bad.message)};
    } catch (const ZoneError& zone) {
        return {kBadInput, shown(zone.message)};
    } catch (const WriteFailure& failure) {
        return {failure.status, shown(failure.message)};
    } catch (const std::exception& error) {
        return {kFailed, shown(QString::fromLocal8Bit(error.what()))};
    } catch (...) {
        return {kFailed, QStringLiteral("an unexpected error")};
    }
}

}  // namespace render
