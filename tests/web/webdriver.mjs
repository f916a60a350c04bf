// WebDriver: the little of W3C WebDriver the browser tests need, spoken over fetch to a driver
// program (WebKitGTK's WebKitWebDriver). One object is one session: one browser window with
// storage of its own, as a new player's.
import { spawn } from "node:child_process";
import net from "node:net";

// A free TCP port on this machine, for a driver to listen on.
export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Starts DRIVER (a WebDriver program) on a free port with ENV, and resolves once it answers.
// The driver leads a process group of its own, so stopping it also ends the browsers it
// started, even one stuck before its session began.
export async function startDriver(driver, env) {
  const port = await freePort();
  const child = spawn(driver, [`--port=${port}`], { env, detached: true, stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  child.stderr.on("data", (chunk) => { said = (said + chunk).slice(-4000); });
  const url = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    if (child.exitCode !== null) throw new Error(`${driver} ended at once: ${said}`);
    try {
      const answer = await fetch(`${url}/status`);
      if (answer.ok) break;
    } catch (notYet) {
      if (tries > 100) throw new Error(`${driver} does not answer on ${url}: ${said}`);
    }
    await sleep(50);
  }
  return {
    url,
    said: () => said,
    stop() {
      const ended = new Promise((resolve) => child.exitCode !== null ? resolve() : child.once("exit", resolve));
      try {
        process.kill(-child.pid, "SIGKILL");
      } catch (gone) {
        // The group has already ended.
      }
      return ended;
    },
  };
}

// The W3C element reference key.
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// How long one command may take before it counts as lost. A browser that is slow to start
// (a loaded machine) answers well inside these; one that hangs would otherwise hold its test
// until the test's own time runs out, with nothing said of why.
const SESSION_OPENS_WITHIN = 60000;
const COMMAND_ENDS_WITHIN = 120000;
const SESSION_CLOSES_WITHIN = 20000;

export class WebDriverSession {
  static async open(driverUrl, capabilities) {
    const answer = await send(driverUrl, "POST", "/session", { capabilities: { alwaysMatch: capabilities } },
                              SESSION_OPENS_WITHIN);
    return new WebDriverSession(driverUrl, answer.sessionId);
  }

  constructor(driverUrl, id) {
    this.base = `${driverUrl}/session/${id}`;
  }

  command(method, path, body) {
    return send(this.base, method, path, body);
  }

  close() {
    return send(this.base, "DELETE", "", undefined, SESSION_CLOSES_WITHIN).catch(() => {});
  }

  // Runs SCRIPT (a function body; a promise it returns is waited for) with ARGS.
  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  navigate(url) { return this.command("POST", "/url", { url }); }
  refresh() { return this.command("POST", "/refresh", {}); }
  windowRect() { return this.command("GET", "/window/rect"); }
  setWindowRect(rect) { return this.command("POST", "/window/rect", rect); }
  minimize() { return this.command("POST", "/window/minimize", {}); }
  screenshot() { return this.command("GET", "/screenshot"); }
  actions(actions) { return this.command("POST", "/actions", { actions }); }

  async findElement(selector) {
    const found = await this.command("POST", "/element", { using: "css selector", value: selector });
    return found[ELEMENT];
  }

  enterFrame(element) { return this.command("POST", "/frame", { id: { [ELEMENT]: element } }); }
  leaveFrame() { return this.command("POST", "/frame/parent", {}); }
}

async function send(base, method, path, body, within = COMMAND_ENDS_WITHIN) {
  let answer;
  try {
    answer = await fetch(base + path, {
      method,
      headers: body === undefined ? {} : { "Content-Type": "application/json; charset=utf-8" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(within),
    });
  } catch (error) {
    const why = error.name === "TimeoutError" ? `no answer within ${within} ms` : error.message;
    throw new Error(`WebDriver ${method} ${path || "/"}: ${why}`);
  }
  const reply = await answer.json();
  const value = reply.value;
  if (value && typeof value === "object" && value.error) {
    throw new Error(`${value.error}: ${value.message}`);
  }
  return value;
}
