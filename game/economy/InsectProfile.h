#pragma once
// One tile's catalogue record: how it is paid for, what it shows and what it costs.

#include <string>

#include "engine/scene/Registry.h"

namespace GalarySystem {

enum class PaymentMethod { Cash = 0, Ads = 1 };

struct InsectProfile {
    PaymentMethod paymentMethod = PaymentMethod::Cash;
    std::string insectPicture;  // sprite id of the tile's picture
    int price = 0;              // coins, for Cash
    std::string cashSprite;     // the payment badges
    std::string adSprite;

    static void Describe(TypeBuilder<InsectProfile>& t) {
        t.Field("paymentMethod", &InsectProfile::paymentMethod)
            .Field("insectPicture", &InsectProfile::insectPicture)
            .Field("price", &InsectProfile::price)
            .Field("cashSprite", &InsectProfile::cashSprite)
            .Field("adSprite", &InsectProfile::adSprite);
    }
};

}  // namespace GalarySystem

CHITIN_ENUM(GalarySystem::PaymentMethod, "Cash", "Ads");
