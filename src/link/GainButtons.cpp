/*
 * Works out which gain buttons stay enabled after one was pressed. A leg button disables itself,
 * and its pair button too once the pair's other leg is already off. A pair button disables itself
 * and its two legs, and the head button disables itself. Gain Off All leaves only Gain On All
 * enabled, and Gain On All enables all nine again.
 */
#include "link/GainButtons.h"

namespace {

// One leg's button; the pair's button goes too once the other leg of the pair is off.
void legOff(GainButtonStates& states, GainButton leg, GainButton other, GainButton pair) {
    states[leg] = false;
    if (!states[other])
        states[pair] = false;
}

} // namespace

GainButtonStates afterGainCommand(GainButtonStates states, GainButton pressed) {
    switch (pressed) {
    case GainOffAll:
        states.fill(false);
        states[GainOnAll] = true;
        break;
    case GainHead:
        states[GainHead] = false;
        break;
    case GainFLFR:
        states[GainFL] = states[GainFR] = states[GainFLFR] = false;
        break;
    case GainRLRR:
        states[GainRL] = states[GainRR] = states[GainRLRR] = false;
        break;
    case GainFR:
        legOff(states, GainFR, GainFL, GainFLFR);
        break;
    case GainFL:
        legOff(states, GainFL, GainFR, GainFLFR);
        break;
    case GainRR:
        legOff(states, GainRR, GainRL, GainRLRR);
        break;
    case GainRL:
        legOff(states, GainRL, GainRR, GainRLRR);
        break;
    case GainOnAll:
        states.fill(true);
        break;
    case GainButtonCount:
        break;
    }
    return states;
}
