// SPDX-License-Identifier: GPL-3.0-or-later
#include "temporary_names.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace render {

namespace {

struct TemporaryNames {
    std::mutex lock;
    std::vector<std::pair<int, QByteArray>> names;  // the folder's descriptor and the name
};

TemporaryNames& Temporaries() {
    // Never destroyed: the signal thread may need it while the program exits.
    static auto* temporaries = new TemporaryNames;
    return *temporaries;
}

QByteArray NewTemporaryName() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".horoskop-");
    for (int i = 0; i < 8; ++i) {
        name += kLetters[arc4random_uniform(sizeof kLetters - 1)];
    }
    return name;
}

}  // namespace

std::mutex& TemporaryNamesLock() {
    return Temporaries().lock;
}

QByteArray MakeTemporaryName(int folder, const std::function<int(const QByteArray&)>& make) {
    // 62^8 names: a hundred taken in a row means something else is wrong.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = NewTemporaryName();
        if (make(name) == 0) {
            Temporaries().names.emplace_back(folder, name);
            return name;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

void ForgetTemporaryName(int folder, const QByteArray& name) {
    std::erase(Temporaries().names, std::pair{folder, name});
}

void RemoveTemporaryNamesForGood() {
    TemporaryNames& temporaries = Temporaries();
    temporaries.lock.lock();  // held to the end
    for (const auto& [folder, name] : temporaries.names) {
        ::unlinkat(folder, name.constData(), 0);
    }
}

}  // namespace render
