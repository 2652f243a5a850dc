// The parameter store: one plain object of parameter values (`params`) and the views that listen to it.
// A view subscribes to the parameters it shows; every change tells its listeners which parameters
// changed and how: { kind: "set", undo } for one stored value, { kind: "apply" } for a whole set,
// { kind: "host" } for values the native side changed by itself (they go nowhere but to the views).
export function createStore(initial) {
  const params = Object.assign({}, initial);
  const listeners = [];
  // parameters a pointer gesture on the page is moving now: id → number of gestures
  const held = new Map();

  function notify(ids, change) {
    listeners.forEach(({ only, fn }) => {
      const hit = only ? ids.filter((id) => only.has(id)) : ids;
      if (hit.length) fn(hit, change);
    });
  }

  return {
    params,
    get: (id) => params[id],
    // `ids`: a list of parameter IDs, or "*" for every parameter. Returns the way to stop listening.
    subscribe(ids, fn) {
      const entry = { only: ids === "*" ? null : new Set(ids), fn };
      listeners.push(entry);
      return () => listeners.splice(listeners.indexOf(entry), 1);
    },
    set(id, value, { undo = false } = {}) {
      params[id] = value;
      notify([id], { kind: "set", undo });
    },
    // Copies a whole (or partial) parameter set in; entries it lacks keep their values.
    apply(set) {
      if (!set || typeof set !== "object") return;
      Object.keys(set).forEach((k) => {
        if (set[k] !== undefined) params[k] = set[k];
      });
      notify(Object.keys(params), { kind: "apply" });
    },
    // Values the native side holds now (a host's automation, program or state); listeners hear only the
    // parameters named, once, as { kind: "host" }.
    adopt(set) {
      const ids = Object.keys(set).filter((k) => set[k] !== undefined);
      if (!ids.length) return;
      ids.forEach((k) => (params[k] = set[k]));
      notify(ids, { kind: "host" });
    },
    // Marks parameters as moved by a pointer gesture until the returned function is called; the native
    // side's own changes to them wait till then.
    hold(ids) {
      ids.forEach((id) => held.set(id, (held.get(id) || 0) + 1));
      let done = false;
      return () => {
        if (done) return;
        done = true;
        ids.forEach((id) => {
          const n = (held.get(id) || 0) - 1;
          if (n > 0) held.set(id, n);
          else held.delete(id);
        });
      };
    },
    isHeld: (id) => held.has(id),
  };
}
