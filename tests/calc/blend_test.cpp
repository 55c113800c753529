#include "calc/blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "blending_number.h"

namespace {

// The blend written out again here, term by term, in doubles: volumes add, the Refutas
// numbers add by mass, the contents add by mass.
struct Expected {
    double density15, viscosity50, ash, water, sulphur;
};

Expected ByHand(const std::vector<BlendComponent>& parts) {
    double volume = 0, vbn = 0;
    Expected e{};
    for (const BlendComponent& p : parts) {
        const double w = static_cast<double>(p.massShare);
        volume += w / static_cast<double>(p.density15);
        vbn += w * Vbn(static_cast<double>(p.viscosity50));
        e.ash += w * static_cast<double>(p.ash);
        e.water += w * static_cast<double>(p.waterAndSediments);
        e.sulphur += w * static_cast<double>(p.sulphur);
    }
    e.density15 = 1 / volume;
    e.viscosity50 = OfVbn(vbn);
    return e;
}

BlendComponent Part(Real density, Real v50, Real ash, Real water, Real sulphur, Real share) {
    return {density, v50, ash, water, sulphur, share};
}

const BlendComponent kHeavy = Part(0.991L, 380, 0.05L, 0.2L, 2.8L, 1);
const BlendComponent kDistillate = Part(0.85L, 3, 0, 0.05L, 0.08L, 1);

BlendComponent WithShare(BlendComponent c, Real share) {
    c.massShare = share;
    return c;
}

}  // namespace

TEST(Blend, RefutasNumbersOfKnownViscosities) {
    // 14.534 ln(ln(v + 0.8)) + 10.975, worked out to ten digits apart from this code.
    EXPECT_NEAR(ViscosityBlendingNumber(380), 36.87592425L, 1e-8L);
    EXPECT_NEAR(ViscosityBlendingNumber(3), 15.17433901L, 1e-8L);
    EXPECT_NEAR(ViscosityBlendingNumber(1), 3.251760129L, 1e-8L);
    for (Real v : {1.0L, 3.0L, 15.0L, 373.976L, 5000.0L}) {
        EXPECT_NEAR(ViscosityOfBlendingNumber(ViscosityBlendingNumber(v)), v, v * 1e-15L) << v;
    }
}

TEST(Blend, MatchesTheFormulasWorkedOutApart) {
    const std::vector<std::vector<BlendComponent>> blends = {
        // One component: the oil itself.
        {kHeavy},
        // One oil with itself, half and half: the oil again.
        {WithShare(kHeavy, 0.5L), WithShare(kHeavy, 0.5L)},
        {WithShare(kHeavy, 0.7L), WithShare(kDistillate, 0.3L)},
        {WithShare(kHeavy, 0.1L), WithShare(kDistillate, 0.9L)},
        {WithShare(kHeavy, 0.5L), WithShare(kDistillate, 0.25L),
         Part(0.96L, 80, 0.03L, 0.3L, 0.45L, 0.25L)},
        // The ends of the sheet's ranges.
        {Part(0.7L, 1, 0, 100, 0, 0.5L), Part(1.3L, 5000, 100, 0, 0, 0.5L)},
    };
    for (std::size_t i = 0; i < blends.size(); ++i) {
        const BlendResult b = Blend(blends[i]);
        const Expected e = ByHand(blends[i]);
        EXPECT_NEAR(b.density15, e.density15, 1e-12) << "blend " << i;
        EXPECT_NEAR(b.viscosity50, e.viscosity50, e.viscosity50 * 1e-12) << "blend " << i;
        EXPECT_NEAR(b.ash, e.ash, 1e-12) << "blend " << i;
        EXPECT_NEAR(b.waterAndSediments, e.water, 1e-12) << "blend " << i;
        EXPECT_NEAR(b.sulphur, e.sulphur, 1e-12) << "blend " << i;
    }
    // 70 % of 380 cSt at 0.991 with 30 % of 3 cSt at 0.850, worked out apart to ten digits.
    const BlendResult b = Blend(blends[2]);
    EXPECT_NEAR(b.density15, 0.9440210691L, 1e-10L);
    EXPECT_NEAR(b.viscosity50, 43.75589570L, 1e-8L);
}

TEST(Blend, AnOilWithItselfIsTheOilInEveryShare) {
    for (Real share : {0.0L, 0.25L, 0.5L, 0.999L, 1.0L}) {
        const BlendComponent parts[] = {WithShare(kHeavy, 1 - share), WithShare(kHeavy, share)};
        const BlendResult b = Blend(parts);
        EXPECT_NEAR(b.density15, kHeavy.density15, 1e-18L) << share;
        EXPECT_NEAR(b.viscosity50, kHeavy.viscosity50, 1e-14L) << share;
        EXPECT_NEAR(b.sulphur, kHeavy.sulphur, 1e-18L) << share;
        EXPECT_NEAR(BlendViscosity50(380, 380, share), 380, 1e-14L) << share;
    }
}

TEST(Blend, TheViscosityStaysWithinTheComponentsExactly) {
    for (Real v : {1.0L, 3.0L, 373.976L, 5000.0L}) {
        const BlendComponent alone[] = {Part(0.98L, v, 0, 0, 0, 1)};
        EXPECT_EQ(Blend(alone).viscosity50, v) << v;
        const BlendComponent halves[] = {Part(0.98L, v, 0, 0, 0, 0.5L),
                                         Part(0.9L, v, 0, 0, 0, 0.5L)};
        EXPECT_EQ(Blend(halves).viscosity50, v) << v;
    }
    // A component without a share sets no bound.
    const BlendComponent parts[] = {Part(0.98L, 380, 0, 0, 0, 1), Part(0.85L, 3, 0, 0, 0, 0)};
    EXPECT_EQ(Blend(parts).viscosity50, 380);
}

TEST(Blend, TwoComponentViscosityIsTheBlendsViscosity) {
    for (Real share : {0.0L, 0.3L, 0.9L, 1.0L}) {
        const BlendComponent parts[] = {WithShare(kHeavy, 1 - share),
                                        WithShare(kDistillate, share)};
        EXPECT_NEAR(BlendViscosity50(380, 3, share), Blend(parts).viscosity50, 1e-13L) << share;
    }
}

TEST(Blend, SharesByVolumeAndByMassConvertBothWays) {
    // Half and half by volume of 0.8 and 1.0 kg/dm3: 0.4 and 0.5 kg, so 4/9 and 5/9 by mass.
    const Real densities[] = {0.8L, 1.0L};
    const Real byVolume[] = {0.5L, 0.5L};
    Real byMass[2];
    MassSharesOfVolumeShares(byVolume, densities, byMass);
    EXPECT_NEAR(byMass[0], 4.0L / 9, 1e-18L);
    EXPECT_NEAR(byMass[1], 5.0L / 9, 1e-18L);
    Real back[2];
    VolumeSharesOfMassShares(byMass, densities, back);
    EXPECT_NEAR(back[0], 0.5L, 1e-18L);
    EXPECT_NEAR(back[1], 0.5L, 1e-18L);
    // The blend of those mass shares fills the volume of its parts: 0.9 kg in 1 dm3 per
    // (0.5 + 0.5) dm3.
    const BlendComponent parts[] = {Part(0.8L, 3, 0, 0, 0, byMass[0]),
                                    Part(1.0L, 3, 0, 0, 0, byMass[1])};
    EXPECT_NEAR(Blend(parts).density15, 0.9L, 1e-18L);
}

TEST(Blend, TheInverseReproducesTheTarget) {
    struct Case {
        Real a, b, target;
    };
    const Case cases[] = {
        {380, 3, 180}, {3, 380, 180}, {700, 1, 380},   {5000, 1, 1.001L},
        {380, 3, 380}, {380, 3, 3},   {15, 14, 14.5L}, {380, 380, 380},
    };
    for (const Case& c : cases) {
        const std::optional<Real> share = MassShareForViscosity(c.a, c.b, c.target);
        ASSERT_TRUE(share.has_value()) << c.a << " " << c.b << " " << c.target;
        EXPECT_GE(*share, 0);
        EXPECT_LE(*share, 1);
        EXPECT_NEAR(BlendViscosity50(c.a, c.b, *share), c.target, 0.0005L)
            << c.a << " " << c.b << " " << c.target;
    }
    EXPECT_EQ(*MassShareForViscosity(380, 3, 380), 0);
    EXPECT_EQ(*MassShareForViscosity(380, 3, 3), 1);
    EXPECT_EQ(*MassShareForViscosity(380, 380, 380), 0);  // every share gives it: none needed
}

TEST(Blend, TheInverseRefusesATargetOutsideBothViscosities) {
    EXPECT_FALSE(MassShareForViscosity(380, 3, 381).has_value());
    EXPECT_FALSE(MassShareForViscosity(380, 3, 2.999L).has_value());
    EXPECT_FALSE(MassShareForViscosity(3, 380, 400).has_value());
    EXPECT_FALSE(MassShareForViscosity(380, 380, 379).has_value());
    EXPECT_FALSE(MassShareForViscosity(380, 3, NAN).has_value());
}
