// The parameter store: one plain object of parameter values (`params`) and the views that listen to it.
// A view subscribes to the parameters it shows; every change tells its listeners which parameters
// changed and how: { kind: "set", undo } for one stored value, { kind: "apply" } for a whole set.
export function createStore(initial) {
  const params = Object.assign({}, initial);
  const listeners = [];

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
  };
}
