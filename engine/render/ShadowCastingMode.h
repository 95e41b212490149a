#pragma once

// Whether a draw casts shadows, and whether it shows at all or only its shadow.
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
