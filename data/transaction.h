#pragma once
class Connection;

// One unit of work on the connection: begun on construction, rolled back on destruction unless
// committed, so an action that sends several dependent statements lands whole or not at all.
// A connection found lost at its start is opened again (nothing has been done yet); one lost
// inside it is reported by the failing statement and never opened again behind the
// transaction's back: its work is simply gone, and the next action connects anew.
// A Transaction made while another is open on the connection joins it: the outer one commits.
class Transaction {
public:
    explicit Transaction(Connection* connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection* m_connection;
    bool m_owner = false;
    bool m_done = false;
};
