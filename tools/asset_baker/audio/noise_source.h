#pragma once
// NoiseSource: repeatable white noise in -1..1 (xorshift), the same for the same seed on
// every machine, so baked sounds never change between runs. Shaping it is left to filters.

#include <cstdint>

namespace baker {

class NoiseSource {
  public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}
    float Next();

  private:
    std::uint32_t state_;
};

}  // namespace baker
