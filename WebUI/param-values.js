// Myrtone — the page's parameter lists and how a page value becomes a native value. One module for the
// bridge (juce-bridge.js, in the editor) and the browser preview's engine (WebUI/src/preview/), so both
// send the instrument the same numbers.
import { PARAMS, SLIDER_IDS, COMBO_IDS, TOGGLE_IDS } from "./param-facts.js";

// The relay lists and each choice parameter's page words by choice index (the host's parameter order; numbers
// are numbers), as the native parameter table gives them (param-facts.js). The page relays its sliders (and pushes a whole set) in the table's order, except that these two follow glide
const FOLLOW_GLIDE = ["masterTune", "pitchWheel"];
export const sliderParamNames = SLIDER_IDS.filter((id) => !FOLLOW_GLIDE.includes(id));
sliderParamNames.splice(sliderParamNames.indexOf("glide") + 1, 0, ...FOLLOW_GLIDE);
export const comboParamChoices = Object.fromEntries(COMBO_IDS.map((id) => [id, PARAMS[id].choices.slice()]));
export const toggleParamNames = TOGGLE_IDS.slice();

export const allBridgedNames = [...sliderParamNames, ...Object.keys(comboParamChoices), ...toggleParamNames];

const sliderNames = new Set(sliderParamNames);
const toggleNames = new Set(toggleParamNames);

// A slider's normalised position for a page value: (value − start) / (end − start), clamped to 0 … 1, raised
// to the power skew (the range as the native side publishes it).
export function sliderPosition(value, { start, end, skew }) {
  let r = (Number(value) - start) / (end - start);
  if (!Number.isFinite(r)) r = 0;
  r = Math.min(1, Math.max(0, r));
  return Math.pow(r, skew);
}

// A choice's index in its page list (strict equality: a number never equals its text), or −1.
export function choiceIndex(name, value) {
  const list = comboParamChoices[name];
  return list ? list.findIndex((c) => c === value) : -1;
}

// The value the instrument ends up with when the page sends `value` for `name`: a slider's position turned
// back into its real value and snapped to the parameter's step, as the framework's library and the native
// parameter do; a choice's index; a switch as 1 or 0. Undefined when the page would send nothing (a name
// that is not relayed, a choice not in the list). `range`: { start, end, skew, interval } of a slider.
export function nativeValue(name, value, range) {
  if (sliderNames.has(name)) {
    const { start, end, skew, interval } = range;
    const real = start + Math.pow(sliderPosition(value, range), 1 / skew) * (end - start);
    if (!interval) return real;
    return Math.min(end, Math.max(start, start + interval * Math.floor((real - start) / interval + 0.5)));
  }
  if (comboParamChoices[name]) {
    const index = choiceIndex(name, value);
    return index >= 0 ? index : undefined;
  }
  if (toggleNames.has(name)) return value ? 1 : 0;
  return undefined;
}
