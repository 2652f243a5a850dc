// The page's starting parameter set: one entry per parameter the bridge relays, plus the page-only xyPadOn.
// Numeric choices are numbers and named choices strings, as the bridge's choice lists hold them.
import { PARAMS } from "../../param-facts.js";

export const STARTING_PARAMS = Object.fromEntries(Object.entries(PARAMS).map(([id, p]) => [id, p.start ?? p.default]));
// the XY pad's switch is the page's own (no host parameter); the pad starts on
STARTING_PARAMS.xyPadOn = true;
