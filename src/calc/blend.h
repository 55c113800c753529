// Blending fuel oils, assuming ideal mixing: volumes add, so the density follows the volumes;
// the viscosity at 50 degC blends by the Refutas viscosity blending number; ash, water and
// sediments and sulphur, all per mass, blend by mass. Densities in kg/dm3, viscosities in cSt,
// contents in % by mass, shares as fractions of the blend (0 to 1).
#pragma once

#include <optional>
#include <span>

#include "calc/primitives.h"

// One component as its sheet holds it, with its share of the blend's mass.
struct BlendComponent {
    Real density15 = 0;          // kg/dm3
    Real viscosity50 = 0;        // cSt
    Real ash = 0;                // % by mass
    Real waterAndSediments = 0;  // % by mass
    Real sulphur = 0;            // % by mass
    Real massShare = 0;          // fraction of the blend's mass
};

// The blend's own base quantities, in the measures of its components.
struct BlendResult {
    Real density15 = 0;
    Real viscosity50 = 0;
    Real ash = 0;
    Real waterAndSediments = 0;
    Real sulphur = 0;
};

// Refutas: VBN = 14.534 * ln(ln(v + 0.8)) + 10.975, and back. Domain: v above 0.2 cSt (the
// sheet's viscosities are 1 cSt or more).
Real ViscosityBlendingNumber(Real viscosity50);
Real ViscosityOfBlendingNumber(Real blendingNumber);

// The blend of components whose mass shares add up to 1: 1/rho = sum(w_i / rho_i),
// VBN = sum(w_i * VBN_i), each content sum(w_i * c_i). The viscosity is kept within the
// components' own (those with a share), which rounding alone could leave.
BlendResult Blend(std::span<const BlendComponent> components);

// The viscosity at 50 degC of b blended into a with the mass share `massShareB` of b.
Real BlendViscosity50(Real viscosity50A, Real viscosity50B, Real massShareB);

// The mass share of b that brings the blend of a and b to `target` cSt at 50 degC. Exact,
// since the blending number is linear in the mass share. None when the target lies outside
// the two viscosities; 0 when both equal the target.
std::optional<Real> MassShareForViscosity(Real viscosity50A, Real viscosity50B, Real target);

// Conversions between shares by volume and by mass at 15 degC, through the densities of the
// components (same order): w_i = phi_i * rho_i / sum(phi_j * rho_j) and
// phi_i = (w_i / rho_i) / sum(w_j / rho_j). `out` has the size of `shares`.
void MassSharesOfVolumeShares(std::span<const Real> volumeShares, std::span<const Real> densities,
                              std::span<Real> out);
void VolumeSharesOfMassShares(std::span<const Real> massShares, std::span<const Real> densities,
                              std::span<Real> out);
